Seite 2107 Art 3 Besitzer 3 Eintrag 0
Titel: Bankverbindung
Gruppe: Hauptvordruck (ESt 1 A)
IBAN	DE82 1009 0900 4711 0815 00
Geldinstitut	Spreebank Berlin

Seite 2107 Art 3 Besitzer 3 Eintrag 0
Titel: Bankverbindung
Gruppe: Hauptvordruck (ESt 1 A)
IBAN	DE22 2505 0180 2468 0135 79
Geldinstitut	Leinebank Hannover

Seite 2107 Art 3 Besitzer 3 Eintrag 0
Titel: Bankverbindung
Gruppe: Hauptvordruck (ESt 1 A)
IBAN	DE59 4405 0199 0130 4567 89
Geldinstitut	Ruhrtal Volksbank

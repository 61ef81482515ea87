Seite 2107 Art 3 Besitzer 3 Eintrag 0
Titel: Bankverbindung
Gruppe: Hauptvordruck (ESt 1 A)
IBAN	DE62 7015 0000 0088 1234 56
Geldinstitut	Isartal Sparkasse

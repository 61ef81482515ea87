Seite 2122 Art 3 Besitzer 3 Eintrag 0
Titel: Sonderausgaben
Gruppe: Anlage Sonderausgaben
[Kirchensteuer]
Im Steuerjahr gezahlte Kirchensteuer	520,80 €

Seite 2125 Art 3 Besitzer 3 Eintrag 0
Titel: Haushaltsnahe Aufwendungen
Gruppe: Anlage Haushaltsnahe Aufwendungen
Handwerkerleistungen (nur Arbeits- und Fahrtkosten)	420,00 €

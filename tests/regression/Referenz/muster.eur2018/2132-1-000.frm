Seite 2132 Art 3 Besitzer 1 Eintrag 0
Titel: Betriebsdaten
Gruppe: Unternehmensdaten
Firma	Vogt Grafikdesign
Name des Unternehmers	Vogt
Straße und Hausnummer	Kastanienallee 23
Postleitzahl	04109
Ort	Leipzig
Bundesland	Sachsen
Telefonnummer	0341 555 0123
Branche	Grafikdesign
Gewinnermittlung	Einnahmen-Überschuss-Rechnung

Seite 2131 Art 3 Besitzer 1 Eintrag 0
Titel: Unternehmensdaten
Gruppe: Unternehmensdaten
Firma	Vogt Grafikdesign
Vorname des Unternehmers	Anna
Name des Unternehmers	Vogt
Straße	Kastanienallee
Hausnummer	23
Postleitzahl	04109
Ort	Leipzig
Bundesland	Sachsen

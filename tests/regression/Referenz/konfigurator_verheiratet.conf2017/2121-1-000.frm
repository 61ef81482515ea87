Seite 2121 Art 3 Besitzer 1 Eintrag 0
Titel: Versicherungen (steuerpflichtige Person)
Gruppe: Anlage Vorsorgeaufwand
[Weitere Vorsorge]
Unfallversicherung	132,00 €
Haftpflichtversicherung	84,00 €

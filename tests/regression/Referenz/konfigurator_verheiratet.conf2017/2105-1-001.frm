Seite 2105 Art 3 Besitzer 1 Eintrag 1
Titel: Angaben zum 1. Kind
Gruppe: Anlage Kind
[Kind]
Vorname	Emma
Geburtsdatum	09.08.2014
Identifikationsnummer	81655492532
Kindschaftsverhältnis zu mir	leibliches Kind / Adoptivkind
Kindschaftsverhältnis zum Ehegatten	leibliches Kind / Adoptivkind
Kindergeld für das Steuerjahr	2.304,00 €
Familienkasse	Familienkasse Nordrhein-Westfalen Ost
[Kosten]
Kinderbetreuungskosten (bis 14 Jahre)	1.860,00 €

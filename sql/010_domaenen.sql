/* Zeichensatz, Sortierung und Domänen der Wandkladde-Datenbank.
   Die Datenbank spricht ISO8859_1. Namen (Orte, Wege, Personen, Markierungen)
   werden ohne Rücksicht auf Groß- und Kleinschreibung verglichen, Umlaute
   eingeschlossen; deshalb wird eine Sortierung ohne Fallunterscheidung zur
   Standardsortierung des Zeichensatzes. Sie beruht auf der Unicode-Sortierung,
   weil die Sortierung DE_DE Leerzeichen und Satzzeichen beim Vergleich
   übergeht ('Nord-Wand' = 'Nordwand'); Akzente und Umlaute bleiben
   unterschieden ('Muller' <> 'Müller'). Alle danach angelegten Textspalten
   erben sie, so vergleichen auch Verknüpfungen zwischen Tabellen einheitlich. */

CREATE COLLATION DE_DE_CI FOR ISO8859_1 FROM EXTERNAL ('ISO8859_1_UNICODE') CASE INSENSITIVE;
ALTER CHARACTER SET ISO8859_1 SET DEFAULT COLLATION DE_DE_CI;
COMMIT;

/* Schalter: ein Zeichen, 'T' oder 'F'. */
CREATE DOMAIN D_FLAG AS CHAR(1) DEFAULT 'F'
  CHECK (VALUE IS NULL OR VALUE IN ('T', 'F'));

/* Freitexte unbegrenzter Länge. */
CREATE DOMAIN D_MEMO AS BLOB SUB_TYPE TEXT SEGMENT SIZE 80;

/* GUID: 32 hexadezimale Zeichen; etwas Platz für ungetrimmte Werte. */
CREATE DOMAIN D_GUID AS VARCHAR(40);

/* Namen von Orten, Wegen und Gruppen. */
CREATE DOMAIN D_NAME AS VARCHAR(120);

/* Katalogkürzel (REGION_MID, MID_R, MID_RG ...). */
CREATE DOMAIN D_MID AS VARCHAR(60);

COMMIT;

/* Journal der Arbeitsschritte (Rückgängig und Wiederholen).

   Setzt das Programm in der Transaktion die Kontextvariable WK_JOURNAL (die
   Nummer des Schritts), schreibt je Tabelle ein Trigger jede eingefügte,
   geänderte und gelöschte Zeile hierher: je Spalte eine Zeile mit altem und
   neuem Wert in der Spalte ihres Typs (Z ganze Zahlen, G Gleitkomma, D Datum
   und Zeitpunkt, T Text, B Memo). Bei Änderungen nur die geänderten Spalten
   (Text binär verglichen, auch Groß- und Kleinschreibung) und immer den
   Schlüssel. Auch was Trigger nebenbei ändern (Positionen, Zählungen,
   Nummern), steht so im Schritt. Das Programm liest die Zeilen am Ende des
   Schritts und löscht sie wieder; sie werden nie festgeschrieben.

   WK_RUECKGAENGIG: das Programm schreibt gerade die alten Werte zurück; die
   Trigger für abgeleitete Werte (060) tun dann nichts, denn deren Ergebnisse
   stehen selbst im Schritt.

   Eine Tabelle, die ein späteres Update anlegt oder ändert, bekommt ihr
   Journal durch EXECUTE PROCEDURE WK_JOURNAL_EINRICHTEN. */

CREATE SEQUENCE GEN_WK_JOURNAL;

CREATE TABLE WK_JOURNAL (
  SCHRITT     BIGINT NOT NULL,
  NR          BIGINT NOT NULL,      /* Zeilenänderung, in der Reihenfolge */
  TABELLE     VARCHAR(31) NOT NULL,
  VORGANG     CHAR(1) NOT NULL,     /* I, U, D */
  SPALTE      VARCHAR(31) NOT NULL,
  SCHLUESSEL  CHAR(1) DEFAULT 'F' NOT NULL,
  ALT_Z       BIGINT,
  NEU_Z       BIGINT,
  ALT_G       DOUBLE PRECISION,
  NEU_G       DOUBLE PRECISION,
  ALT_D       TIMESTAMP,
  NEU_D       TIMESTAMP,
  ALT_T       VARCHAR(4000),
  NEU_T       VARCHAR(4000),
  ALT_B       BLOB SUB_TYPE TEXT,
  NEU_B       BLOB SUB_TYPE TEXT
);
CREATE INDEX IX_WK_JOURNAL_SCHRITT ON WK_JOURNAL (SCHRITT);
COMMIT;

SET TERM ^ ;

CREATE OR ALTER PROCEDURE WK_JOURNAL_EINRICHTEN AS
DECLARE VARIABLE TAB VARCHAR(31);
DECLARE VARIABLE SP VARCHAR(31);
DECLARE VARIABLE TYP SMALLINT;
DECLARE VARIABLE SKALA SMALLINT;
DECLARE VARIABLE LAENGE SMALLINT;
DECLARE VARIABLE K VARCHAR(1);
DECLARE VARIABLE WA VARCHAR(200);
DECLARE VARIABLE WN VARCHAR(200);
DECLARE VARIABLE ANDERS VARCHAR(400);
DECLARE VARIABLE ZEILE VARCHAR(1000);
DECLARE VARIABLE WERTE VARCHAR(30000);
DECLARE VARIABLE SCHLUESSEL VARCHAR(8000);
DECLARE VARIABLE NEUER_SCHLUESSEL VARCHAR(2000);
DECLARE VARIABLE QUELLE VARCHAR(32000);
BEGIN
  FOR SELECT TRIM(R.RDB$RELATION_NAME) FROM RDB$RELATIONS R
       WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL
         AND COALESCE(R.RDB$RELATION_TYPE, 0) = 0
         AND R.RDB$RELATION_NAME NOT STARTING WITH 'WK_JOURNAL'
         AND R.RDB$RELATION_NAME NOT STARTING WITH 'TMP_'
         AND R.RDB$RELATION_NAME NOT STARTING WITH 'IMPORT_'
         AND EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS C
                      WHERE C.RDB$RELATION_NAME = R.RDB$RELATION_NAME AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY')
       ORDER BY 1
        INTO :TAB
  DO BEGIN
    WERTE = '';
    SCHLUESSEL = '';
    NEUER_SCHLUESSEL = '';
    FOR SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_SCALE, 0),
               COALESCE(F.RDB$FIELD_LENGTH, 0),
               IIF(EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS C
                             JOIN RDB$INDEX_SEGMENTS I ON I.RDB$INDEX_NAME = C.RDB$INDEX_NAME
                            WHERE C.RDB$RELATION_NAME = RF.RDB$RELATION_NAME
                              AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'
                              AND I.RDB$FIELD_NAME = RF.RDB$FIELD_NAME), 'T', 'F')
          FROM RDB$RELATION_FIELDS RF
          JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
         WHERE TRIM(RF.RDB$RELATION_NAME) = :TAB AND F.RDB$COMPUTED_BLR IS NULL
         ORDER BY RF.RDB$FIELD_POSITION
          INTO :SP, :TYP, :SKALA, :LAENGE, :K
    DO BEGIN
      IF (TYP IN (7, 8, 16) AND SKALA = 0) THEN
      BEGIN
        WA = 'ALT_Z, NEU_Z'; ANDERS = 'NEW.' || SP || ' IS DISTINCT FROM OLD.' || SP;
      END
      ELSE IF (TYP IN (10, 27)) THEN
      BEGIN
        WA = 'ALT_G, NEU_G'; ANDERS = 'NEW.' || SP || ' IS DISTINCT FROM OLD.' || SP;
      END
      ELSE IF (TYP IN (12, 35)) THEN
      BEGIN
        WA = 'ALT_D, NEU_D'; ANDERS = 'NEW.' || SP || ' IS DISTINCT FROM OLD.' || SP;
      END
      ELSE IF (TYP = 261) THEN
      BEGIN
        WA = 'ALT_B, NEU_B';
        ANDERS = 'CAST(NEW.' || SP || ' AS BLOB SUB_TYPE BINARY) IS DISTINCT FROM CAST(OLD.' || SP
                 || ' AS BLOB SUB_TYPE BINARY)';
      END
      ELSE
      BEGIN
        /* Text (und Zahlen mit Nachkommastellen als Text): binär verglichen */
        WA = 'ALT_T, NEU_T';
        ANDERS = 'CAST(NEW.' || SP || ' AS VARCHAR(' || IIF(LAENGE < 40, 40, LAENGE) || ') CHARACTER SET OCTETS)'
                 || ' IS DISTINCT FROM CAST(OLD.' || SP || ' AS VARCHAR(' || IIF(LAENGE < 40, 40, LAENGE)
                 || ') CHARACTER SET OCTETS)';
      END
      WN = '(SCHRITT, NR, TABELLE, VORGANG, SPALTE, SCHLUESSEL, ' || WA || ') VALUES (:S, :N, '''
           || TAB || ''', :V, ''' || SP || ''', ''' || K || ''', OLD.' || SP || ', NEW.' || SP || ');';
      IF (K = 'T') THEN
      BEGIN
        SCHLUESSEL = SCHLUESSEL || ' INSERT INTO WK_JOURNAL ' || WN;
        NEUER_SCHLUESSEL = NEUER_SCHLUESSEL || ' IF (UPDATING AND ' || ANDERS || ') THEN A = 1;';
      END
      ELSE
      BEGIN
        ZEILE = ' IF (NOT UPDATING OR ' || ANDERS || ') THEN BEGIN INSERT INTO WK_JOURNAL ' || WN
                || ' A = 1; END';
        WERTE = WERTE || ZEILE;
      END
    END
    QUELLE = 'CREATE OR ALTER TRIGGER WKJ_' || LEFT(TAB, 27) || ' FOR ' || TAB
      || ' ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0 AS'
      || ' DECLARE VARIABLE S BIGINT; DECLARE VARIABLE N BIGINT; DECLARE VARIABLE V CHAR(1);'
      || ' DECLARE VARIABLE A SMALLINT = 0;'
      || ' BEGIN'
      || ' S = RDB$GET_CONTEXT(''USER_TRANSACTION'', ''WK_JOURNAL'');'
      || ' IF (S IS NULL) THEN EXIT;'
      || ' N = NEXT VALUE FOR GEN_WK_JOURNAL;'
      || ' V = IIF(INSERTING, ''I'', IIF(UPDATING, ''U'', ''D''));'
      || WERTE || NEUER_SCHLUESSEL
      || ' IF (UPDATING AND A = 0) THEN EXIT;'
      || SCHLUESSEL
      || ' END';
    EXECUTE STATEMENT QUELLE;
  END
END^

SET TERM ; ^
COMMIT;

EXECUTE PROCEDURE WK_JOURNAL_EINRICHTEN;
COMMIT;

/* Index-Selektivitäten neu berechnen: die Indizes entstehen auf leeren
   Tabellen, der Optimierer soll aber die Verteilung der Vorlage kennen.
   Der Schlüsselstand dazu wird gemerkt: die Datenpflege rechnet neu, wenn
   die großen Tabellen seither stark gewachsen sind. */
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE VARIABLE N VARCHAR(63);
  DECLARE VARIABLE SUMME BIGINT;
BEGIN
  FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES
      WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :N DO
    EXECUTE STATEMENT 'SET STATISTICS INDEX ' || :N;
  SUMME = GEN_ID(GEN_SEILSCHAFT_ID, 0) + GEN_ID(GEN_BEGEHUNGEN_ID, 0) + GEN_ID(GEN_WEGE_ID, 0)
        + GEN_ID(GEN_GIPFEL_ID, 0) + GEN_ID(GEN_KOMMENTARE_ID, 0) + GEN_ID(GEN_VTAG_ID, 0)
        + GEN_ID(GEN_PERSONEN_ID, 0);
  SUMME = GEN_ID(GEN_INDEXSTATISTIK_STAND, SUMME - GEN_ID(GEN_INDEXSTATISTIK_STAND, 0));
END^
SET TERM ; ^
COMMIT;

/* Schnellerer Start und Indexstatistik, die den Daten folgt:
   - IX_WEGE_TYP: die Datenpflege findet Wege ohne Typ über den Index statt
     den ganzen Katalog zu lesen;
   - GEN_INDEXSTATISTIK_STAND: Schlüsselstand der letzten Berechnung der
     Indexstatistik (die Datenpflege rechnet neu, wenn die Tabellen seither
     stark gewachsen sind).
   Beides nur, wenn es noch fehlt; danach einmal alle Selektivitäten neu. */
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE TRIM(RDB$INDEX_NAME) = 'IX_WEGE_TYP')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_WEGE_TYP ON WEGE (TYP)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$GENERATORS WHERE TRIM(RDB$GENERATOR_NAME) = 'GEN_INDEXSTATISTIK_STAND')) THEN
    EXECUTE STATEMENT 'CREATE SEQUENCE GEN_INDEXSTATISTIK_STAND';
END^
SET TERM ; ^
COMMIT;
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE VARIABLE N VARCHAR(63);
BEGIN
  FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES
      WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0 INTO :N DO
    EXECUTE STATEMENT 'SET STATISTICS INDEX "' || REPLACE(:N, '"', '""') || '"';
END^
SET TERM ; ^
COMMIT;

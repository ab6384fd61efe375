/* Index-Selektivitäten neu berechnen: die Indizes entstehen auf leeren
   Tabellen, der Optimierer soll aber die Verteilung der Vorlage kennen. */
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE VARIABLE N VARCHAR(63);
BEGIN
  FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES
      WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :N DO
    EXECUTE STATEMENT 'SET STATISTICS INDEX ' || :N;
END^
SET TERM ; ^
COMMIT;

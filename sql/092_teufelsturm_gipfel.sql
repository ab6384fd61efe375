/* BEISPIELDATEN. Namen der Gipfel des Beispielkatalogs auf dem
   Teufelsturm-Netzauftritt, mit dem Katalogkürzel des Gipfels. Der
   Teufelsturm-Import verknüpft nur Wege von Gipfeln, die hier stehen.
   Dieselben Zeilen bringt das Datenbank-Update 445 in ältere Logbücher
   (resources/DBUpdates/SQLUpdates.xml). */
INSERT INTO TTKATALOGGIPFEL (TTGIPFEL, WKGIPFEL, MID_RGG)
  SELECT TRIM(K.TTGIPFEL), G.GIPFEL, G.MID_RGG
  FROM (
    SELECT 'Große Herkulessäule' AS TTGIPFEL, 'SSZ.BT.001' AS MID_RGG FROM RDB$DATABASE UNION ALL
    SELECT 'Kleine Herkulessäule', 'SSZ.BT.002' FROM RDB$DATABASE UNION ALL
    SELECT 'Mönch', 'SSZ.RA.001' FROM RDB$DATABASE UNION ALL
    SELECT 'Lokomotive - Dom', 'SSZ.RA.002' FROM RDB$DATABASE UNION ALL
    SELECT 'Lokomotive - Esse', 'SSZ.RA.003' FROM RDB$DATABASE UNION ALL
    SELECT 'Talwächter', 'SSZ.RA.004' FROM RDB$DATABASE UNION ALL
    SELECT 'Bloßstock', 'SSZ.AF.001' FROM RDB$DATABASE UNION ALL
    SELECT 'Rohnspitze', 'SSZ.AF.002' FROM RDB$DATABASE UNION ALL
    SELECT 'Falkenstein', 'SSZ.SR.001' FROM RDB$DATABASE UNION ALL
    SELECT 'Schrammtorwächter', 'SSZ.SR.002' FROM RDB$DATABASE
  ) K
  INNER JOIN GIPFEL G ON G.MID_RGG = K.MID_RGG
  WHERE NOT EXISTS (SELECT 1 FROM TTKATALOGGIPFEL T WHERE T.MID_RGG = K.MID_RGG);

COMMIT;

/* BEISPIELDATEN.
   Ein kleiner Beispielkatalog, damit jede Ebene des Baums etwas zeigt:
   Land > Region > Gebiet > Gipfelgruppe > Gipfel > Weg.
   Regionen, Gebiete und die benannten Gipfel gibt es wirklich; die Wege
   und ihre Einstufungen sind erfunden ("Beispielweg ...") und keine
   Kletterführerangaben. Die Personen sind erfunden. Nutzer gibt es keine;
   den ersten legt der Anwender beim Start an. */

/* Regionen. Das Heimatgebiet "SSZ" hat den Schlüssel 6, den einige
   Abfragen fest verwenden. */
INSERT INTO REGIONEN (ID, REGION, NAME2, LAND_ID, POSNR, B, REGION_MID)
  VALUES (6, 'Sächsische Schweiz', 'Elbsandsteingebirge', 1, 1, 'T', 'SSZ');
INSERT INTO REGIONEN (ID, REGION, NAME2, LAND_ID, POSNR, B, REGION_MID)
  VALUES (7, 'Böhmische Schweiz', NULL, 2, 2, 'F', 'BSZ');
INSERT INTO REGIONEN (ID, REGION, NAME2, LAND_ID, POSNR, B, REGION_MID)
  VALUES (8, 'Zittauer Gebirge', NULL, 1, 3, 'F', 'ZG');

/* Gebiete */
INSERT INTO GEBIETE (ID, REGION_ID, GEBIET, SKALA, GESTEIN, X, B, POSNR, Q, GEBIET_MID)
  VALUES (1, 6, 'Bielatal', 1, 1, 'F', 'F', 1, 1, 'BT');
INSERT INTO GEBIETE (ID, REGION_ID, GEBIET, SKALA, GESTEIN, X, B, POSNR, Q, GEBIET_MID)
  VALUES (2, 6, 'Rathen', 1, 1, 'F', 'T', 2, 2, 'RA');
INSERT INTO GEBIETE (ID, REGION_ID, GEBIET, SKALA, GESTEIN, X, B, POSNR, Q, GEBIET_MID)
  VALUES (3, 6, 'Affensteine', 1, 1, 'F', 'T', 3, 2, 'AF');
INSERT INTO GEBIETE (ID, REGION_ID, GEBIET, SKALA, GESTEIN, X, B, POSNR, Q, GEBIET_MID)
  VALUES (4, 6, 'Schrammsteine', 1, 1, 'F', 'T', 4, 2, 'SR');
INSERT INTO GEBIETE (ID, REGION_ID, GEBIET, SKALA, GESTEIN, X, B, POSNR, Q, GEBIET_MID)
  VALUES (5, 7, 'Beispielgebiet', 2, 1, 'F', 'F', 1, 0, 'BG');

/* Gipfelgruppen */
INSERT INTO GIPFELGRUPPEN (ID, GEBIET_ID, GRUPPE, B, QGR, KINDFGR)
  VALUES (1, 1, 'Herkulessäulen', 'T', 2, 0);
INSERT INTO GIPFELGRUPPEN (ID, GEBIET_ID, GRUPPE, B, QGR, KINDFGR)
  VALUES (2, 2, 'Lokomotive', 'T', 2, -1);

/* Gipfel */
INSERT INTO GIPFEL (ID, GEBIET_ID, GRUPPE_ID, GIPFEL, TYP, QG, STATUS, B, X, PRIVAT, POSNR, GIPFEL_MID)
  VALUES (1, 1, 1, 'Große Herkulessäule', 1, 2, 0, 'T', 'F', 'F', 1, '001');
INSERT INTO GIPFEL (ID, GEBIET_ID, GRUPPE_ID, GIPFEL, TYP, QG, STATUS, B, X, PRIVAT, POSNR, GIPFEL_MID)
  VALUES (2, 1, 1, 'Kleine Herkulessäule', 1, 1, 0, 'F', 'F', 'F', 2, '002');
INSERT INTO GIPFEL (ID, GEBIET_ID, GRUPPE_ID, GIPFEL, TYP, QG, STATUS, B, X, PRIVAT, POSNR, GIPFEL_MID)
  VALUES (3, 1, NULL, 'Beispielturm Bielatal', 1, 0, 0, 'F', 'F', 'F', 3, '003');
INSERT INTO GIPFEL (ID, GEBIET_ID, GRUPPE_ID, GIPFEL, TYP, QG, STATUS, B, X, PRIVAT, POSNR, GIPFEL_MID)
  VALUES (4, 2, NULL, 'Mönch', 1, 2, 0, 'T', 'F', 'F', 1, '001');
INSERT INTO GIPFEL (ID, GEBIET_ID, GRUPPE_ID, GIPFEL, TYP, QG, STATUS, B, X, PRIVAT, POSNR, GIPFEL_MID)
  VALUES (5, 2, 2, 'Lokomotive-Dom', 1, 2, 0, 'F', 'F', 'F', 2, '002');
INSERT INTO GIPFEL (ID, GEBIET_ID, GRUPPE_ID, GIPFEL, TYP, QG, STATUS, B, X, PRIVAT, POSNR, GIPFEL_MID)
  VALUES (6, 2, 2, 'Lokomotive-Esse', 1, 2, 0, 'F', 'F', 'F', 3, '003');
INSERT INTO GIPFEL (ID, GEBIET_ID, GRUPPE_ID, GIPFEL, TYP, QG, STATUS, B, X, PRIVAT, POSNR, GIPFEL_MID)
  VALUES (7, 2, NULL, 'Talwächter', 1, 1, 0, 'F', 'F', 'F', 4, '004');
INSERT INTO GIPFEL (ID, GEBIET_ID, GRUPPE_ID, GIPFEL, TYP, QG, STATUS, B, X, PRIVAT, POSNR, GIPFEL_MID)
  VALUES (8, 3, NULL, 'Bloßstock', 1, 3, 0, 'T', 'F', 'F', 1, '001');
INSERT INTO GIPFEL (ID, GEBIET_ID, GRUPPE_ID, GIPFEL, TYP, QG, STATUS, B, X, PRIVAT, POSNR, GIPFEL_MID)
  VALUES (9, 3, NULL, 'Rohnspitze', 1, 2, 0, 'F', 'F', 'F', 2, '002');
INSERT INTO GIPFEL (ID, GEBIET_ID, GRUPPE_ID, GIPFEL, TYP, QG, STATUS, B, X, PRIVAT, POSNR, GIPFEL_MID)
  VALUES (10, 4, NULL, 'Falkenstein', 1, 3, 0, 'T', 'F', 'F', 1, '001');
INSERT INTO GIPFEL (ID, GEBIET_ID, GRUPPE_ID, GIPFEL, TYP, QG, STATUS, B, X, PRIVAT, POSNR, GIPFEL_MID)
  VALUES (11, 4, NULL, 'Schrammtorwächter', 1, 2, 0, 'F', 'F', 'F', 2, '002');
INSERT INTO GIPFEL (ID, GEBIET_ID, GRUPPE_ID, GIPFEL, TYP, QG, STATUS, B, X, PRIVAT, POSNR, GIPFEL_MID)
  VALUES (12, 5, NULL, 'Beispielturm', 1, 0, 0, 'F', 'F', 'F', 1, '001');
INSERT INTO GIPFEL (ID, GEBIET_ID, GRUPPE_ID, GIPFEL, TYP, QG, STATUS, B, X, PRIVAT, POSNR, GIPFEL_MID)
  VALUES (13, 5, NULL, 'Beispielmassiv', 4, 0, 0, 'F', 'F', 'F', 2, '002');

/* Wege: erfundene Namen und Einstufungen in verschiedenen Formen
   (af, o.U., RP, Sprung, ohne Grad, Variante, Klettersteig). */
INSERT INTO WEGE (GIPFEL_ID, WEG, TYP, GRDX, GRDXOU, GRDXRP, GRDSP, QW, SI, B, X, PRIVAT, WEG_MID)
  VALUES (1, 'Beispielweg 1', 0, 7, NULL, NULL, NULL, 1, 0, 'F', 'F', 'F', '01');
INSERT INTO WEGE (GIPFEL_ID, WEG, TYP, GRDX, GRDXOU, GRDXRP, GRDSP, QW, SI, B, X, PRIVAT, WEG_MID)
  VALUES (1, 'Beispielweg 2', 0, 9, 10, NULL, NULL, 2, 1, 'F', 'F', 'F', '02');
INSERT INTO WEGE (GIPFEL_ID, WEG, TYP, GRDX, GRDXOU, GRDXRP, GRDSP, QW, SI, B, X, PRIVAT, WEG_MID)
  VALUES (2, 'Beispielweg 1', 0, 4, NULL, NULL, NULL, 0, 0, 'F', 'F', 'F', '01');
INSERT INTO WEGE (GIPFEL_ID, WEG, TYP, GRDX, GRDXOU, GRDXRP, GRDSP, QW, SI, B, X, PRIVAT, WEG_MID)
  VALUES (3, 'Beispielweg 1', 0, 8, NULL, 10, NULL, 1, -1, 'F', 'F', 'F', '01');
INSERT INTO WEGE (GIPFEL_ID, WEG, TYP, GRDX, GRDXOU, GRDXRP, GRDSP, QW, SI, B, X, PRIVAT, WEG_MID)
  VALUES (4, 'Beispielweg 1', 0, 5, NULL, NULL, NULL, 2, 0, 'T', 'F', 'F', '01');
INSERT INTO WEGE (GIPFEL_ID, WEG, TYP, GRDX, GRDXOU, GRDXRP, GRDSP, QW, SI, B, X, PRIVAT, WEG_MID)
  VALUES (4, 'Beispielweg 2', 0, 11, 12, 13, NULL, 3, 1, 'F', 'T', 'F', '02');
INSERT INTO WEGE (GIPFEL_ID, WEG, TYP, GRDX, GRDXOU, GRDXRP, GRDSP, QW, SI, B, X, PRIVAT, WEG_MID)
  VALUES (5, 'Beispielweg 1', 0, 6, NULL, NULL, NULL, 1, 0, 'F', 'F', 'F', '01');
INSERT INTO WEGE (GIPFEL_ID, WEG, TYP, GRDX, GRDXOU, GRDXRP, GRDSP, QW, SI, B, X, PRIVAT, WEG_MID)
  VALUES (6, 'Beispielweg 1', 0, NULL, NULL, NULL, 2, 0, 0, 'F', 'F', 'F', '01');
INSERT INTO WEGE (GIPFEL_ID, WEG, TYP, GRDX, GRDXOU, GRDXRP, GRDSP, QW, SI, B, X, PRIVAT, WEG_MID)
  VALUES (7, 'Beispielweg 1', 0, 3, NULL, NULL, NULL, 0, 1, 'F', 'F', 'F', '01');
INSERT INTO WEGE (GIPFEL_ID, WEG, TYP, GRDX, GRDXOU, GRDXRP, GRDSP, QW, SI, B, X, PRIVAT, WEG_MID)
  VALUES (8, 'Beispielweg 1', 0, 10, NULL, NULL, 1, 2, -2, 'F', 'F', 'F', '01');
INSERT INTO WEGE (GIPFEL_ID, WEG, TYP, GRDX, GRDXOU, GRDXRP, GRDSP, QW, SI, B, X, PRIVAT, WEG_MID)
  VALUES (9, 'Beispielweg 1', 0, 7, 8, 9, NULL, 1, 0, 'F', 'F', 'F', '01');
INSERT INTO WEGE (GIPFEL_ID, WEG, TYP, GRDX, GRDXOU, GRDXRP, GRDSP, QW, SI, B, X, PRIVAT, WEG_MID)
  VALUES (10, 'Beispielweg 1', 0, 6, NULL, NULL, NULL, 2, 0, 'T', 'F', 'F', '01');
INSERT INTO WEGE (GIPFEL_ID, WEG, TYP, GRDX, GRDXOU, GRDXRP, GRDSP, QW, SI, B, X, PRIVAT, WEG_MID)
  VALUES (10, 'Beispielweg 2', 0, 12, NULL, 14, NULL, 1, 1, 'F', 'F', 'F', '02');
INSERT INTO WEGE (GIPFEL_ID, WEG, TYP, GRDX, GRDXOU, GRDXRP, GRDSP, QW, SI, B, X, PRIVAT, WEG_MID)
  VALUES (11, 'Beispielweg 1', 0, 8, NULL, NULL, NULL, 1, 0, 'F', 'F', 'F', '01');
INSERT INTO WEGE (GIPFEL_ID, WEG, TYP, GRDX, GRDXOU, GRDXRP, GRDSP, QW, SI, B, X, PRIVAT, WEG_MID)
  VALUES (12, 'Beispielweg 1', 0, 6, NULL, NULL, NULL, 0, 0, 'F', 'F', 'F', '01');
INSERT INTO WEGE (GIPFEL_ID, WEG, TYP, GRDX, GRDXOU, GRDXRP, GRDSP, QW, SI, B, X, PRIVAT, WEG_MID)
  VALUES (13, 'Beispielklettersteig', 30, NULL, NULL, NULL, NULL, 1, 2, 'F', 'F', 'F', '01');

/* Eine Variante: "Beispielweg 2" am Mönch ist Variante zu "Beispielweg 1". */
INSERT INTO WEGE (GIPFEL_ID, WEG, TYP, GRDX, QW, SI, B, X, PRIVAT, WEG_MID, VAR_ZU)
  VALUES (4, 'Beispielvariante', 0, 6, 0, 0, 'F', 'F', 'F', '03',
          (SELECT ID FROM WEGE WHERE GIPFEL_ID = 4 AND WEG = 'Beispielweg 1'));

/* Erfundene Personen, keine Nutzer. */
INSERT INTO PERSONEN (NAME, VORNAME, SPITZNAME, X) VALUES ('Mustermann', 'Max', NULL, 'F');
INSERT INTO PERSONEN (NAME, VORNAME, SPITZNAME, X) VALUES ('Musterfrau', 'Erika', NULL, 'F');
INSERT INTO PERSONEN (NAME, VORNAME, SPITZNAME, X) VALUES (NULL, NULL, 'Kletterfloh', 'F');

COMMIT;

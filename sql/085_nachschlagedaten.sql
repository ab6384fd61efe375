/* Nachschlagedaten, vorgegebene Markierungen, Quellen, Adressen und die
   Zeile mit der Datenbankversion. */

/* ------------------------------------------------------------------ */
/* Datenbankversion und Adressen                                      */
/* ------------------------------------------------------------------ */

INSERT INTO DB_INTERNA (ID, DB_VERSION_MAIN, DB_VERSION_SUB, DB_VERSION_COMP, LAST_WK5_IMPORT)
  VALUES (1, 6, 0, 451, NULL);

/* Platzhalteradressen; der Betreiber trägt die wirklichen über Updates ein. */
INSERT INTO DB_URL (ZIEL, URL) VALUES ('CHECK_VERSION',      'https://localhost/wandkladde/version.xml');
INSERT INTO DB_URL (ZIEL, URL) VALUES ('CHECK_DBVERSION',    'https://localhost/wandkladde/dbversion.htm');
INSERT INTO DB_URL (ZIEL, URL) VALUES ('DOWNLOAD_DBUPDATE',  'https://localhost/wandkladde/SQLUpdates.xml');
INSERT INTO DB_URL (ZIEL, URL) VALUES ('DATENUPDATES',       'https://localhost/wandkladde/datenupdates.htm');
INSERT INTO DB_URL (ZIEL, URL) VALUES ('ProgrammInfo',       'https://localhost/wandkladde/');
INSERT INTO DB_URL (ZIEL, URL) VALUES ('DOWNLOADS',          'https://localhost/wandkladde/downloads.htm');
INSERT INTO DB_URL (ZIEL, URL) VALUES ('BugTrack',           'https://localhost/wandkladde/fehler.htm');
INSERT INTO DB_URL (ZIEL, URL) VALUES ('FeedBack',           'https://localhost/wandkladde/rueckmeldung.htm');
INSERT INTO DB_URL (ZIEL, URL) VALUES ('REQUEST_NUTZERGUID', 'https://localhost/wko/nutzerguid.php');
INSERT INTO DB_URL (ZIEL, URL) VALUES ('POST_BEGEHUNG',      'https://localhost/wko/begehung.php');
INSERT INTO DB_URL (ZIEL, URL) VALUES ('REQUEST_SYNCWEG',    'https://localhost/wko/syncweg.php');
INSERT INTO DB_URL (ZIEL, URL) VALUES ('REQUEST_NEUE_WEGE',  'https://localhost/wko/neue_wege.php');
INSERT INTO DB_URL (ZIEL, URL) VALUES ('REQUEST_NEUE_INFOS', 'https://localhost/wko/neue_infos.php');

/* ------------------------------------------------------------------ */
/* Länder                                                             */
/* ------------------------------------------------------------------ */

INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (1, 'Deutschland', 'D', 'T');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (2, 'Tschechien', 'CZ', 'T');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (3, 'Österreich', 'A', 'T');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (4, 'Schweiz', 'CH', 'T');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (5, 'Italien', 'I', 'T');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (6, 'Frankreich', 'F', 'T');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (7, 'Spanien', 'E', 'T');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (8, 'Portugal', 'P', 'F');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (9, 'Großbritannien', 'GB', 'T');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (10, 'Irland', 'IRL', 'F');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (11, 'Niederlande', 'NL', 'F');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (12, 'Belgien', 'B', 'F');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (13, 'Luxemburg', 'L', 'F');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (14, 'Polen', 'PL', 'T');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (15, 'Slowakei', 'SK', 'T');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (16, 'Slowenien', 'SLO', 'T');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (17, 'Kroatien', 'HR', 'T');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (18, 'Ungarn', 'H', 'F');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (19, 'Rumänien', 'RO', 'F');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (20, 'Bulgarien', 'BG', 'F');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (21, 'Griechenland', 'GR', 'T');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (22, 'Türkei', 'TR', 'T');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (23, 'Norwegen', 'N', 'T');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (24, 'Schweden', 'S', 'F');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (25, 'Finnland', 'FIN', 'F');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (26, 'Dänemark', 'DK', 'F');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (27, 'Vereinigte Staaten', 'USA', 'T');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (28, 'Kanada', 'CDN', 'F');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (29, 'Thailand', 'T', 'T');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (30, 'Marokko', 'MA', 'F');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (31, 'Südafrika', 'ZA', 'F');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (32, 'Australien', 'AUS', 'F');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (33, 'Neuseeland', 'NZ', 'F');
INSERT INTO LAND (ID, LAND, NKZ, TYPISCH) VALUES (34, 'Nepal', 'NEP', 'F');

/* ------------------------------------------------------------------ */
/* Begehungsarten und -stile                                          */
/* ------------------------------------------------------------------ */

/* Art 0 tragen Teilnehmer von Klettersteigen, Höhlen und anderen
   Nicht-Kletterwegen; sie wird nicht angeboten. */
INSERT INTO BEGART (ID, ART, VORSTIEG) VALUES (0, 'Teilnahme', 'F');
INSERT INTO BEGART (ID, ART, VORSTIEG) VALUES (1, 'Vorstieg', 'T');
INSERT INTO BEGART (ID, ART, VORSTIEG) VALUES (2, 'solo', 'T');
INSERT INTO BEGART (ID, ART, VORSTIEG) VALUES (3, 'v.u.g.', 'T');
INSERT INTO BEGART (ID, ART, VORSTIEG) VALUES (4, 'Selbstsicherung', 'T');
INSERT INTO BEGART (ID, ART, VORSTIEG) VALUES (5, 'g.F.', 'T');
INSERT INTO BEGART (ID, ART, VORSTIEG) VALUES (10, 'Nachstieg', 'F');
INSERT INTO BEGART (ID, ART, VORSTIEG) VALUES (11, 'v.o.g.', 'F');
INSERT INTO BEGART (ID, ART, VORSTIEG) VALUES (12, 'TR', 'F');

INSERT INTO BEGSTIL (ID, STIL, TEXT, BEWERTUNG, ORIGINAL) VALUES (1, 'af', 'alles frei', 1, 'T');
INSERT INTO BEGSTIL (ID, STIL, TEXT, BEWERTUNG, ORIGINAL) VALUES (2, 'af (o.U.)', 'alles frei ohne Unterstützung', 2, 'T');
INSERT INTO BEGSTIL (ID, STIL, TEXT, BEWERTUNG, ORIGINAL) VALUES (3, 'RP', 'Rotpunkt', 3, 'T');

INSERT INTO VERSUCH (BOOL, TEXT) VALUES ('F', '');
INSERT INTO VERSUCH (BOOL, TEXT) VALUES ('T', 'Versuch');

/* ------------------------------------------------------------------ */
/* Grade                                                              */
/* ------------------------------------------------------------------ */

INSERT INTO GRADE (GRDX, GRDR) VALUES (0, '-');
INSERT INTO GRADE (GRDX, GRDR) VALUES (1, 'I');
INSERT INTO GRADE (GRDX, GRDR) VALUES (2, 'II');
INSERT INTO GRADE (GRDX, GRDR) VALUES (3, 'III');
INSERT INTO GRADE (GRDX, GRDR) VALUES (4, 'IV');
INSERT INTO GRADE (GRDX, GRDR) VALUES (5, 'V');
INSERT INTO GRADE (GRDX, GRDR) VALUES (6, 'VI');
INSERT INTO GRADE (GRDX, GRDR) VALUES (7, 'VIIa');
INSERT INTO GRADE (GRDX, GRDR) VALUES (8, 'VIIb');
INSERT INTO GRADE (GRDX, GRDR) VALUES (9, 'VIIc');
INSERT INTO GRADE (GRDX, GRDR) VALUES (10, 'VIIIa');
INSERT INTO GRADE (GRDX, GRDR) VALUES (11, 'VIIIb');
INSERT INTO GRADE (GRDX, GRDR) VALUES (12, 'VIIIc');
INSERT INTO GRADE (GRDX, GRDR) VALUES (13, 'IXa');
INSERT INTO GRADE (GRDX, GRDR) VALUES (14, 'IXb');
INSERT INTO GRADE (GRDX, GRDR) VALUES (15, 'IXc');
INSERT INTO GRADE (GRDX, GRDR) VALUES (16, 'Xa');
INSERT INTO GRADE (GRDX, GRDR) VALUES (17, 'Xb');
INSERT INTO GRADE (GRDX, GRDR) VALUES (18, 'Xc');
INSERT INTO GRADE (GRDX, GRDR) VALUES (19, 'XIa');
INSERT INTO GRADE (GRDX, GRDR) VALUES (20, 'XIb');
INSERT INTO GRADE (GRDX, GRDR) VALUES (21, 'XIc');
INSERT INTO GRADE (GRDX, GRDR) VALUES (22, 'XIIa');
INSERT INTO GRADE (GRDX, GRDR) VALUES (23, 'XIIb');
INSERT INTO GRADE (GRDX, GRDR) VALUES (24, 'XIIc');

INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (0, '');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (1, 'I');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (2, 'II');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (3, 'III-');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (4, 'III');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (5, 'III+');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (6, 'IV-');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (7, 'IV');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (8, 'IV+');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (9, 'V-');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (10, 'V');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (11, 'V+');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (12, 'VI-');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (13, 'VI');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (14, 'VI+');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (15, 'VII-');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (16, 'VII');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (17, 'VII+');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (18, 'VIII-');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (19, 'VIII');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (20, 'VIII+');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (21, 'IX-');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (22, 'IX');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (23, 'IX+');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (24, 'X-');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (25, 'X');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (26, 'X+');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (27, 'XI-');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (28, 'XI');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (29, 'XI+');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (30, 'XII-');
INSERT INTO GRADEUIAA (GRDXUIAA, GRDUIAA) VALUES (31, 'XII');

INSERT INTO GRDSPRUNG (ID, GRDSP, TEXT) VALUES (0, 0, '');
INSERT INTO GRDSPRUNG (ID, GRDSP, TEXT) VALUES (1, 1, '1');
INSERT INTO GRDSPRUNG (ID, GRDSP, TEXT) VALUES (2, 2, '2');
INSERT INTO GRDSPRUNG (ID, GRDSP, TEXT) VALUES (3, 3, '3');
INSERT INTO GRDSPRUNG (ID, GRDSP, TEXT) VALUES (4, 4, '4');
INSERT INTO GRDSPRUNG (ID, GRDSP, TEXT) VALUES (5, 5, '5');
INSERT INTO GRDSPRUNG (ID, GRDSP, TEXT) VALUES (6, 6, '6');
INSERT INTO GRDSPRUNG (ID, GRDSP, TEXT) VALUES (7, 7, '7');

/* ------------------------------------------------------------------ */
/* Bewertungen                                                        */
/* ------------------------------------------------------------------ */

INSERT INTO Q (ID, Q, W_HINT, G_HINT, K_HINT, G_TEXT, TT_TEXT, WKO_TEXT)
  VALUES (-2, '--', 'sehr schlechter Weg', 'sehr unattraktiv', 'für Kinder ungeeignet',
          'sehr unattraktiver Gipfel', 'sehr schlecht', 'sehr schlecht');
INSERT INTO Q (ID, Q, W_HINT, G_HINT, K_HINT, G_TEXT, TT_TEXT, WKO_TEXT)
  VALUES (-1, '-', 'schlechter Weg', 'unattraktiv', 'für Kinder wenig geeignet',
          'unattraktiver Gipfel', 'schlecht', 'schlecht');
INSERT INTO Q (ID, Q, W_HINT, G_HINT, K_HINT, G_TEXT, TT_TEXT, WKO_TEXT)
  VALUES (0, '', 'normal', 'normal', 'neutral', '', 'Normal', 'normal');
INSERT INTO Q (ID, Q, W_HINT, G_HINT, K_HINT, G_TEXT, TT_TEXT, WKO_TEXT)
  VALUES (1, '*', 'lohnender Weg', 'lohnend', 'für Kinder geeignet',
          'lohnender Gipfel', 'gut', 'gut');
INSERT INTO Q (ID, Q, W_HINT, G_HINT, K_HINT, G_TEXT, TT_TEXT, WKO_TEXT)
  VALUES (2, '**', 'sehr lohnender Weg', 'sehr lohnend', 'für Kinder gut geeignet',
          'sehr lohnender Gipfel', 'sehr gut', 'sehr gut');
INSERT INTO Q (ID, Q, W_HINT, G_HINT, K_HINT, G_TEXT, TT_TEXT, WKO_TEXT)
  VALUES (3, '***', 'herausragender Weg', 'herausragend', 'für Kinder sehr gut geeignet',
          'herausragender Gipfel', 'Herausragend', 'herausragend');

INSERT INTO SI (ID, AKZ, TEXT) VALUES (-2, '!!', 'sehr schlechte Sicherung');
INSERT INTO SI (ID, AKZ, TEXT) VALUES (-1, '!', 'schlechte Sicherung');
INSERT INTO SI (ID, AKZ, TEXT) VALUES (0, '', 'normale Sicherung');
INSERT INTO SI (ID, AKZ, TEXT) VALUES (1, '+', 'gute Sicherung');
INSERT INTO SI (ID, AKZ, TEXT) VALUES (2, '++', 'sehr gute Sicherung');
INSERT INTO SI (ID, AKZ, TEXT) VALUES (3, '+++', 'hervorragende Sicherung');

INSERT INTO WERTUNGHAUPT (ID, WHAUPT) VALUES (0, '');
INSERT INTO WERTUNGHAUPT (ID, WHAUPT) VALUES (1, '*');
INSERT INTO WERTUNGHAUPT (ID, WHAUPT) VALUES (2, '**');

INSERT INTO WERTUNGKKF (ID, WKKF, WERTUNG) VALUES (0, '', 0);
INSERT INTO WERTUNGKKF (ID, WKKF, WERTUNG) VALUES (2, '*', 1);
INSERT INTO WERTUNGKKF (ID, WKKF, WERTUNG) VALUES (4, '**', 2);
INSERT INTO WERTUNGKKF (ID, WKKF, WERTUNG) VALUES (6, '***', 3);

/* ------------------------------------------------------------------ */
/* Skalen, Gesteine, Arten von Zielen, Wegen und Orten                */
/* ------------------------------------------------------------------ */

INSERT INTO SKALEN (ID, SKALA, AKZ) VALUES (1, 'sächsisch', 'sächs.');
INSERT INTO SKALEN (ID, SKALA, AKZ) VALUES (2, 'böhmisch', 'böhm.');
INSERT INTO SKALEN (ID, SKALA, AKZ) VALUES (3, 'UIAA', 'UIAA');
INSERT INTO SKALEN (ID, SKALA, AKZ) VALUES (4, 'französisch', 'franz.');
INSERT INTO SKALEN (ID, SKALA, AKZ) VALUES (5, 'britisch', 'brit.');
INSERT INTO SKALEN (ID, SKALA, AKZ) VALUES (6, 'amerikanisch (YDS)', 'YDS');
INSERT INTO SKALEN (ID, SKALA, AKZ) VALUES (7, 'Fontainebleau (Bouldern)', 'Font');
INSERT INTO SKALEN (ID, SKALA, AKZ) VALUES (8, 'Klettersteig (A-F)', 'KS');
INSERT INTO SKALEN (ID, SKALA, AKZ) VALUES (9, 'V-Skala (Bouldern)', 'V');

INSERT INTO GESTEINE (ID, GESTEIN) VALUES (1, 'Sandstein');
INSERT INTO GESTEINE (ID, GESTEIN) VALUES (2, 'Granit');
INSERT INTO GESTEINE (ID, GESTEIN) VALUES (3, 'Kalk');
INSERT INTO GESTEINE (ID, GESTEIN) VALUES (4, 'Dolomit');
INSERT INTO GESTEINE (ID, GESTEIN) VALUES (5, 'Gneis');
INSERT INTO GESTEINE (ID, GESTEIN) VALUES (6, 'Porphyr');
INSERT INTO GESTEINE (ID, GESTEIN) VALUES (7, 'Quarzit');
INSERT INTO GESTEINE (ID, GESTEIN) VALUES (8, 'Basalt');
INSERT INTO GESTEINE (ID, GESTEIN) VALUES (9, 'Konglomerat');
INSERT INTO GESTEINE (ID, GESTEIN) VALUES (10, 'Schiefer');

/* Persönliche Zählungen berücksichtigen nur Typen unter 100. */
INSERT INTO GIPFELTYPEN (ID, TYP, GIF) VALUES (1, 'Gipfel', 'gipfel.gif');
INSERT INTO GIPFELTYPEN (ID, TYP, GIF) VALUES (2, 'Alpiner Gipfel', 'alpin.gif');
INSERT INTO GIPFELTYPEN (ID, TYP, GIF) VALUES (3, 'Boulder', 'boulder.gif');
INSERT INTO GIPFELTYPEN (ID, TYP, GIF) VALUES (4, 'Massiv', 'massiv.gif');
INSERT INTO GIPFELTYPEN (ID, TYP, GIF) VALUES (5, 'Wand', 'wand.gif');
INSERT INTO GIPFELTYPEN (ID, TYP, GIF) VALUES (6, 'Klettergarten', 'klettergarten.gif');
INSERT INTO GIPFELTYPEN (ID, TYP, GIF) VALUES (101, 'Höhle', 'hoehle.gif');

/* Unter 10 sächsisch bewertete Kletterwege, unter 30 Kletterwege. */
INSERT INTO WEGETYPEN (ID, WEGTYP) VALUES (0, 'Kletterweg');
INSERT INTO WEGETYPEN (ID, WEGTYP) VALUES (10, 'Alpine Route');
INSERT INTO WEGETYPEN (ID, WEGTYP) VALUES (20, 'Eisroute');
INSERT INTO WEGETYPEN (ID, WEGTYP) VALUES (30, 'Klettersteig');
INSERT INTO WEGETYPEN (ID, WEGTYP) VALUES (40, 'Wanderweg');
INSERT INTO WEGETYPEN (ID, WEGTYP) VALUES (50, 'Höhlenbefahrung');

INSERT INTO STATUS (ID, STATUS) VALUES (0, 'frei');
INSERT INTO STATUS (ID, STATUS) VALUES (1, 'gesperrt');
INSERT INTO STATUS (ID, STATUS) VALUES (2, 'zeitweise gesperrt');
INSERT INTO STATUS (ID, STATUS) VALUES (3, 'nicht mehr vorhanden');

INSERT INTO AUSRICHTUNG (ID, AUSRICHTUNG, HR) VALUES (0, '', '');
INSERT INTO AUSRICHTUNG (ID, AUSRICHTUNG, HR) VALUES (1, 'Nord', 'N');
INSERT INTO AUSRICHTUNG (ID, AUSRICHTUNG, HR) VALUES (2, 'Nordost', 'NO');
INSERT INTO AUSRICHTUNG (ID, AUSRICHTUNG, HR) VALUES (3, 'Ost', 'O');
INSERT INTO AUSRICHTUNG (ID, AUSRICHTUNG, HR) VALUES (4, 'Südost', 'SO');
INSERT INTO AUSRICHTUNG (ID, AUSRICHTUNG, HR) VALUES (5, 'Süd', 'S');
INSERT INTO AUSRICHTUNG (ID, AUSRICHTUNG, HR) VALUES (6, 'Südwest', 'SW');
INSERT INTO AUSRICHTUNG (ID, AUSRICHTUNG, HR) VALUES (7, 'West', 'W');
INSERT INTO AUSRICHTUNG (ID, AUSRICHTUNG, HR) VALUES (8, 'Nordwest', 'NW');

INSERT INTO ORTSTYPEN (ID, TYP) VALUES (1, 'Hütte');
INSERT INTO ORTSTYPEN (ID, TYP) VALUES (2, 'Talort');
INSERT INTO ORTSTYPEN (ID, TYP) VALUES (3, 'Parkplatz');
INSERT INTO ORTSTYPEN (ID, TYP) VALUES (4, 'Bahnhof');
INSERT INTO ORTSTYPEN (ID, TYP) VALUES (5, 'Biwak');

INSERT INTO MONATSNAMEN (ID, MONAT) VALUES (1, 'Januar');
INSERT INTO MONATSNAMEN (ID, MONAT) VALUES (2, 'Februar');
INSERT INTO MONATSNAMEN (ID, MONAT) VALUES (3, 'März');
INSERT INTO MONATSNAMEN (ID, MONAT) VALUES (4, 'April');
INSERT INTO MONATSNAMEN (ID, MONAT) VALUES (5, 'Mai');
INSERT INTO MONATSNAMEN (ID, MONAT) VALUES (6, 'Juni');
INSERT INTO MONATSNAMEN (ID, MONAT) VALUES (7, 'Juli');
INSERT INTO MONATSNAMEN (ID, MONAT) VALUES (8, 'August');
INSERT INTO MONATSNAMEN (ID, MONAT) VALUES (9, 'September');
INSERT INTO MONATSNAMEN (ID, MONAT) VALUES (10, 'Oktober');
INSERT INTO MONATSNAMEN (ID, MONAT) VALUES (11, 'November');
INSERT INTO MONATSNAMEN (ID, MONAT) VALUES (12, 'Dezember');

/* ------------------------------------------------------------------ */
/* Arten von Einträgen (Knotentypen) und Markierungen                 */
/* ------------------------------------------------------------------ */

INSERT INTO ZIELTYPEN (ID, TYP, TAGABLE) VALUES (2, 'Land', 'F');
INSERT INTO ZIELTYPEN (ID, TYP, TAGABLE) VALUES (3, 'Region', 'T');
INSERT INTO ZIELTYPEN (ID, TYP, TAGABLE) VALUES (4, 'Gebiet', 'T');
INSERT INTO ZIELTYPEN (ID, TYP, TAGABLE) VALUES (5, 'Gipfelgruppe', 'T');
INSERT INTO ZIELTYPEN (ID, TYP, TAGABLE) VALUES (6, 'Gipfel', 'T');
INSERT INTO ZIELTYPEN (ID, TYP, TAGABLE) VALUES (7, 'Weg', 'T');
INSERT INTO ZIELTYPEN (ID, TYP, TAGABLE) VALUES (8, 'Begehung', 'T');
INSERT INTO ZIELTYPEN (ID, TYP, TAGABLE) VALUES (40, 'Kommentar', 'F');
INSERT INTO ZIELTYPEN (ID, TYP, TAGABLE) VALUES (41, 'Kommentargruppe', 'F');
INSERT INTO ZIELTYPEN (ID, TYP, TAGABLE) VALUES (45, 'Markierung', 'F');
INSERT INTO ZIELTYPEN (ID, TYP, TAGABLE) VALUES (46, 'Markierungstyp', 'F');
INSERT INTO ZIELTYPEN (ID, TYP, TAGABLE) VALUES (50, 'Person', 'F');
INSERT INTO ZIELTYPEN (ID, TYP, TAGABLE) VALUES (51, 'Erstbegehung einer Person', 'F');
INSERT INTO ZIELTYPEN (ID, TYP, TAGABLE) VALUES (53, 'Begehung mit einer Person', 'F');
INSERT INTO ZIELTYPEN (ID, TYP, TAGABLE) VALUES (102, 'Jahr', 'F');
INSERT INTO ZIELTYPEN (ID, TYP, TAGABLE) VALUES (103, 'Monat', 'F');
INSERT INTO ZIELTYPEN (ID, TYP, TAGABLE) VALUES (104, 'Klettertag', 'T');
/* teilt die Verwendbarkeit mit 8 (siehe V_TAGTYP) */
INSERT INTO ZIELTYPEN (ID, TYP, TAGABLE) VALUES (105, 'Begehung im Kalender', 'F');

/* Vorgegebene Markierungen; Schlüssel 68 ("Neuer Weg") legt das Programm
   beim Start an. */
INSERT INTO TAGS (ID, TITEL, INFO, PARENT_TAG_ID, POSNR, ICON, SHK, VORGABE)
  VALUES (2, 'nachsteigen', 'Wege, die ich nachsteigen möchte', NULL, 1, 131, 'T', 'T');
INSERT INTO TAGS (ID, TITEL, INFO, PARENT_TAG_ID, POSNR, ICON, SHK, VORGABE)
  VALUES (3, 'vorsteigen', 'Wege, die ich vorsteigen möchte', NULL, 2, 132, 'T', 'T');
INSERT INTO TAGS (ID, TITEL, INFO, PARENT_TAG_ID, POSNR, ICON, SHK, VORGABE)
  VALUES (46, 'Grad fehlt', 'Wege ohne sächsische Einstufung (Grad af)', NULL, 3, 133, 'T', 'T');
INSERT INTO TAGS (ID, TITEL, INFO, PARENT_TAG_ID, POSNR, ICON, SHK, VORGABE)
  VALUES (47, 'Import Begehungsliste', 'Orte und Wege, die beim Import einer Begehungsliste angelegt wurden', NULL, 4, 134, 'T', 'T');
INSERT INTO TAGS (ID, TITEL, INFO, PARENT_TAG_ID, POSNR, ICON, SHK, VORGABE)
  VALUES (48, 'Import Teufelsturm', 'Wege, die beim Teufelsturm-Import angelegt wurden', NULL, 5, 135, 'T', 'T');
INSERT INTO TAGS (ID, TITEL, INFO, PARENT_TAG_ID, POSNR, ICON, SHK, VORGABE)
  VALUES (49, 'Download online', 'Wege, die beim Download von Wandkladde online angelegt wurden', NULL, 6, 136, 'T', 'T');
INSERT INTO TAGS (ID, TITEL, INFO, PARENT_TAG_ID, POSNR, ICON, SHK, VORGABE)
  VALUES (51, 'markiert', 'Wege mit der nutzerunabhängigen Markierung', NULL, 7, 138, 'T', 'T');
INSERT INTO TAGS (ID, TITEL, INFO, PARENT_TAG_ID, POSNR, ICON, SHK, VORGABE)
  VALUES (57, 'unplausible Einstufung', 'Wege, deren Grad af über dem o.U.- oder RP-Grad liegt', NULL, 8, 139, 'T', 'T');

INSERT INTO V_TAGTYP (TAG, ZIELTYP, VERWENDBAR) VALUES (2, 7, 'T');
INSERT INTO V_TAGTYP (TAG, ZIELTYP, VERWENDBAR) VALUES (3, 7, 'T');
INSERT INTO V_TAGTYP (TAG, ZIELTYP, VERWENDBAR) VALUES (46, 7, 'T');
INSERT INTO V_TAGTYP (TAG, ZIELTYP, VERWENDBAR) VALUES (47, 3, 'T');
INSERT INTO V_TAGTYP (TAG, ZIELTYP, VERWENDBAR) VALUES (47, 4, 'T');
INSERT INTO V_TAGTYP (TAG, ZIELTYP, VERWENDBAR) VALUES (47, 6, 'T');
INSERT INTO V_TAGTYP (TAG, ZIELTYP, VERWENDBAR) VALUES (47, 7, 'T');
INSERT INTO V_TAGTYP (TAG, ZIELTYP, VERWENDBAR) VALUES (48, 7, 'T');
INSERT INTO V_TAGTYP (TAG, ZIELTYP, VERWENDBAR) VALUES (49, 7, 'T');
INSERT INTO V_TAGTYP (TAG, ZIELTYP, VERWENDBAR) VALUES (51, 7, 'T');
INSERT INTO V_TAGTYP (TAG, ZIELTYP, VERWENDBAR) VALUES (57, 7, 'T');

/* ------------------------------------------------------------------ */
/* Quellen von Kommentaren und Fremdschlüsseln                        */
/* ------------------------------------------------------------------ */

INSERT INTO QUELLEN (ID, AKZ, QUELLE) VALUES (0, 'WK5', 'Wandkladde 5');
INSERT INTO QUELLEN (ID, AKZ, QUELLE) VALUES (1, 'WK', 'eigene Einträge');
INSERT INTO QUELLEN (ID, AKZ, QUELLE) VALUES (6, 'TT', 'Teufelsturm');
INSERT INTO QUELLEN (ID, AKZ, QUELLE) VALUES (7, 'WKO', 'Wandkladde online');
INSERT INTO QUELLEN (ID, AKZ, QUELLE) VALUES (21, 'TC', 'theCrag');
INSERT INTO QUELLEN (ID, AKZ, QUELLE) VALUES (22, '8A', '8a.nu');
INSERT INTO QUELLEN (ID, AKZ, QUELLE) VALUES (23, 'MP', 'Mountain Project');
INSERT INTO QUELLEN (ID, AKZ, QUELLE) VALUES (24, 'UKC', 'UKClimbing');

/* Wertungstexte des Teufelsturm-Netzauftritts. */
INSERT INTO KOMM_TTFORM (KTEXT, Q) VALUES ('+++ (Herausragend)', 3);
INSERT INTO KOMM_TTFORM (KTEXT, Q) VALUES ('++ (sehr gut)', 2);
INSERT INTO KOMM_TTFORM (KTEXT, Q) VALUES ('+ (gut)', 1);
INSERT INTO KOMM_TTFORM (KTEXT, Q) VALUES ('(Normal)', 0);
INSERT INTO KOMM_TTFORM (KTEXT, Q) VALUES ('- (schlecht)', -1);
INSERT INTO KOMM_TTFORM (KTEXT, Q) VALUES ('-- (sehr schlecht)', -2);
INSERT INTO KOMM_TTFORM (KTEXT, Q) VALUES ('--- (Kamikaze)', -2);

/* ------------------------------------------------------------------ */
/* Eigenschaften der Wege                                             */
/* ------------------------------------------------------------------ */

/* Charakter; 10 steht für "keine Angabe". */
INSERT INTO C (ID, CHARAKTER, CGRUPPE, EINRUECKEN, POSNR, GIF) VALUES (1, 'Wand', 1, 0, 1, 'c_wand.gif');
INSERT INTO C (ID, CHARAKTER, CGRUPPE, EINRUECKEN, POSNR, GIF) VALUES (2, 'Riss', 2, 0, 2, 'c_riss.gif');
INSERT INTO C (ID, CHARAKTER, CGRUPPE, EINRUECKEN, POSNR, GIF) VALUES (3, 'Fingerriss', 2, 1, 2, 'c_riss.gif');
INSERT INTO C (ID, CHARAKTER, CGRUPPE, EINRUECKEN, POSNR, GIF) VALUES (4, 'Handriss', 2, 1, 2, 'c_riss.gif');
INSERT INTO C (ID, CHARAKTER, CGRUPPE, EINRUECKEN, POSNR, GIF) VALUES (5, 'Körperriss', 2, 1, 2, 'c_riss.gif');
INSERT INTO C (ID, CHARAKTER, CGRUPPE, EINRUECKEN, POSNR, GIF) VALUES (6, 'Kamin', 3, 0, 3, 'c_kamin.gif');
INSERT INTO C (ID, CHARAKTER, CGRUPPE, EINRUECKEN, POSNR, GIF) VALUES (7, 'Kante', 4, 0, 4, 'c_kante.gif');
INSERT INTO C (ID, CHARAKTER, CGRUPPE, EINRUECKEN, POSNR, GIF) VALUES (8, 'Verschneidung', 5, 0, 5, 'c_verschneidung.gif');
INSERT INTO C (ID, CHARAKTER, CGRUPPE, EINRUECKEN, POSNR, GIF) VALUES (9, 'Überhang', 6, 0, 6, 'c_ueberhang.gif');
INSERT INTO C (ID, CHARAKTER, CGRUPPE, EINRUECKEN, POSNR, GIF) VALUES (10, '-', 99, 0, 99, NULL);
INSERT INTO C (ID, CHARAKTER, CGRUPPE, EINRUECKEN, POSNR, GIF) VALUES (11, 'Quergang', 7, 0, 7, 'c_quergang.gif');
INSERT INTO C (ID, CHARAKTER, CGRUPPE, EINRUECKEN, POSNR, GIF) VALUES (12, 'Reibung', 8, 0, 8, 'c_reibung.gif');
INSERT INTO C (ID, CHARAKTER, CGRUPPE, EINRUECKEN, POSNR, GIF) VALUES (13, 'Platte', 8, 1, 8, 'c_reibung.gif');
INSERT INTO C (ID, CHARAKTER, CGRUPPE, EINRUECKEN, POSNR, GIF) VALUES (14, 'Piazriss', 2, 1, 2, 'c_riss.gif');

/* Anforderung; 6 steht für "keine Angabe". */
INSERT INTO A (ID, ANFORDERUNG, GIF) VALUES (1, 'Kraft', 'a_kraft.gif');
INSERT INTO A (ID, ANFORDERUNG, GIF) VALUES (2, 'Ausdauer', 'a_ausdauer.gif');
INSERT INTO A (ID, ANFORDERUNG, GIF) VALUES (3, 'Technik', 'a_technik.gif');
INSERT INTO A (ID, ANFORDERUNG, GIF) VALUES (4, 'Psyche', 'a_psyche.gif');
INSERT INTO A (ID, ANFORDERUNG, GIF) VALUES (5, 'Orientierung', 'a_orientierung.gif');
INSERT INTO A (ID, ANFORDERUNG, GIF) VALUES (6, '-', NULL);

/* Sicherungsarten; 8 steht für "keine Angabe". INSS: im Heimatgebiet üblich. */
INSERT INTO S (ID, SIART, GIF, INSS) VALUES (1, 'Ring', 's_ring.gif', 'T');
INSERT INTO S (ID, SIART, GIF, INSS) VALUES (2, 'Schlinge', 's_schlinge.gif', 'T');
INSERT INTO S (ID, SIART, GIF, INSS) VALUES (3, 'Sanduhr', 's_sanduhr.gif', 'T');
INSERT INTO S (ID, SIART, GIF, INSS) VALUES (4, 'Bohrhaken', 's_bohrhaken.gif', 'F');
INSERT INTO S (ID, SIART, GIF, INSS) VALUES (5, 'Normalhaken', 's_haken.gif', 'F');
INSERT INTO S (ID, SIART, GIF, INSS) VALUES (6, 'Klemmkeil', 's_keil.gif', 'F');
INSERT INTO S (ID, SIART, GIF, INSS) VALUES (7, 'Klemmgerät', 's_klemmgeraet.gif', 'F');
INSERT INTO S (ID, SIART, GIF, INSS) VALUES (8, '-', NULL, 'T');

/* Neigung; 5 steht für "keine Angabe". */
INSERT INTO N (ID, NEIGUNG, GIF) VALUES (1, 'geneigt', 'n_geneigt.gif');
INSERT INTO N (ID, NEIGUNG, GIF) VALUES (2, 'senkrecht', 'n_senkrecht.gif');
INSERT INTO N (ID, NEIGUNG, GIF) VALUES (3, 'überhängend', 'n_ueberhaengend.gif');
INSERT INTO N (ID, NEIGUNG, GIF) VALUES (4, 'Dach', 'n_dach.gif');
INSERT INTO N (ID, NEIGUNG, GIF) VALUES (5, '-', NULL);

INSERT INTO E (ID, EIGNUNG) VALUES (1, 'für Anfänger');
INSERT INTO E (ID, EIGNUNG) VALUES (2, 'für Kinder');
INSERT INTO E (ID, EIGNUNG) VALUES (3, 'zum Vorstiegsüben');

INSERT INTO LAGE (ID, LAGE) VALUES (1, 'sonnig');
INSERT INTO LAGE (ID, LAGE) VALUES (2, 'schattig');
INSERT INTO LAGE (ID, LAGE) VALUES (3, 'trocknet langsam');
INSERT INTO LAGE (ID, LAGE) VALUES (4, 'trocknet schnell');

INSERT INTO INFO (ID, INFO) VALUES (1, 'Abseilöse vorhanden');
INSERT INTO INFO (ID, INFO) VALUES (2, 'Gipfelbuch vorhanden');
INSERT INTO INFO (ID, INFO) VALUES (3, 'brüchiger Fels');
INSERT INTO INFO (ID, INFO) VALUES (4, 'Zustieg schwierig');
INSERT INTO INFO (ID, INFO) VALUES (5, 'Vogelschutz beachten');

COMMIT;

#!/usr/bin/python3
"""End to end, as a new user: the program starts on a fresh folder, the user
makes himself a person and logs in, opens a route of the sample catalogue,
makes a new ascent, adds himself to the rope team and saves. Driven over the
accessibility bus with real clicks and keys on a virtual screen; the logbook
is checked afterwards. With WK_BILDSCHIRMFOTO=<file.png> the main window is
saved there at the end (the screenshot of the program's metainfo).

    erste_begehung.py <built program folder>
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import struct
import time
import zlib

import pyatspi


def warte(bedingung, sekunden=90, was=""):
    ende = time.time() + sekunden
    while time.time() < ende:
        try:
            r = bedingung()
            if r:
                return r
        except Exception:
            pass
        time.sleep(0.3)
    raise AssertionError("nicht erschienen: " + was)


def programm():
    d = pyatspi.Registry.getDesktop(0)
    for i in range(d.childCount):
        a = d.getChildAtIndex(i)
        if a is not None and a.name == "Wandkladde VI":
            return a
    return None


def alle(wurzel, tiefe=0):
    yield wurzel
    if tiefe > 40:
        return
    for i in range(min(wurzel.childCount, 500)):
        c = wurzel.getChildAtIndex(i)
        if c is not None:
            yield from alle(c, tiefe + 1)


def sichtbar(name, rolle):
    app = programm()
    if app is None:
        return None
    for a in alle(app):
        try:
            if a.name == name and a.getRoleName() == rolle and a.getState().contains(pyatspi.STATE_SHOWING):
                return a
        except Exception:
            pass
    return None


def zeigt(a):
    try:
        return a.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False    # gone with its window


def klick(name, rolle="push button", schliesst=False):
    """Clicks the control; with schliesst, waits until it is gone (its dialog closed)."""
    a = warte(lambda: sichtbar(name, rolle), was=f"{rolle} '{name}'")
    e = warte(lambda: a.queryComponent().getExtents(pyatspi.DESKTOP_COORDS), was=f"Lage von '{name}'")
    subprocess.run(["xdotool", "mousemove", str(e.x + e.width // 2), str(e.y + e.height // 2), "click", "1"], check=True)
    if schliesst:
        warte(lambda: not zeigt(a), was=f"geschlossen nach '{name}'")


def fokus(rolle):
    """Waits until a control of this role has the keyboard focus."""
    def gefunden():
        app = programm()
        for a in alle(app):
            try:
                if a.getRoleName() == rolle and a.getState().contains(pyatspi.STATE_FOCUSED):
                    return a
            except Exception:
                pass
        return None
    return warte(gefunden, was=f"Fokus auf {rolle}")


def tippe(text, feld):
    """Types into the focused field and waits until the field holds the text."""
    subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)
    warte(lambda: text in feld.queryText().getText(0, -1), was=f"Text '{text}'")


def taste(k):
    subprocess.run(["xdotool", "key", k], check=True)


def busBereit(env):
    """The accessibility bus answers and its registry lists desktops."""
    r = subprocess.run(["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply", "/org/a11y/bus",
                        "org.a11y.Bus.GetAddress"], env=env, capture_output=True, text=True)
    return r.returncode == 0 and "unix:" in r.stdout


def bildschirmfoto(bild, ziel, x, y, breite, hoehe):
    """Cuts the rectangle out of Xvfb's screen file (XWD, 32 bits a pixel) into a PNG."""
    with open(bild, "rb") as f:
        d = f.read()
    kopf = struct.unpack(">25I", d[:100])
    laenge, zeilenbytes, farben = kopf[0], kopf[12], kopf[19]
    assert kopf[11] == 32 and kopf[7] == 0, "unerwartetes Bildformat"
    start = laenge + farben * 12
    zeilen = []
    for zy in range(y, y + hoehe):
        z = d[start + zy * zeilenbytes + x * 4:start + zy * zeilenbytes + (x + breite) * 4]
        rgb = bytearray(breite * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = z[2::4], z[1::4], z[0::4]
        zeilen.append(b"\0" + bytes(rgb))

    def stueck(art, inhalt):
        return struct.pack(">I", len(inhalt)) + art + inhalt + struct.pack(">I", zlib.crc32(art + inhalt))
    with open(ziel, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + stueck(b"IHDR", struct.pack(">IIBBBBB", breite, hoehe, 8, 2, 0, 0, 0))
                + stueck(b"IDAT", zlib.compress(b"".join(zeilen), 9)) + stueck(b"IEND", b""))


def isql(db, sql):
    r = subprocess.run(["isql-fb", "-user", "SYSDBA", "-q", db], input=sql.encode(), capture_output=True, check=True)
    return r.stdout.decode("latin-1")


def main():
    quelle = sys.argv[1]
    tmp = tempfile.mkdtemp(prefix="wk-e2e-")
    ordner = os.path.join(tmp, "programm")
    shutil.copytree(quelle, ordner)
    for wurzel, _, dateien in os.walk(ordner):
        for d in dateien:
            os.chmod(os.path.join(wurzel, d), 0o644 if d != "wandkladde" else 0o755)
    env = dict(os.environ, HOME=tmp, FIREBIRD_LOCK=os.path.join(tmp, "lock"), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               XDG_RUNTIME_DIR=tmp)
    env.pop("QT_QPA_PLATFORM", None)
    os.makedirs(env["FIREBIRD_LOCK"])
    prozesse = []
    try:
        lesen, schreiben = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(schreiben), "-screen", "0", "1400x1000x24", "-nolisten", "tcp",
                                 "-fbdir", tmp],
                                pass_fds=[schreiben], stderr=subprocess.DEVNULL)
        prozesse.append(xvfb)
        os.close(schreiben)
        env["DISPLAY"] = ":" + os.read(lesen, 16).decode().strip()
        bus = subprocess.run(["dbus-launch", "--sh-syntax"], env=env, capture_output=True, text=True, check=True).stdout
        for zeile in bus.splitlines():
            if zeile.startswith("DBUS_SESSION_BUS_ADDRESS="):
                env["DBUS_SESSION_BUS_ADDRESS"] = zeile.split("=", 1)[1].rstrip(";").strip("'")
            if zeile.startswith("DBUS_SESSION_BUS_PID="):
                prozesse.append(int(zeile.split("=", 1)[1].rstrip(";")))
        os.environ.update({k: env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")})
        prozesse.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env,
                                         stderr=subprocess.DEVNULL))
        # A program started before the bus answers never registers on it.
        warte(lambda: busBereit(env), sekunden=60, was="Barrierefreiheits-Bus")
        warte(lambda: pyatspi.Registry.getDesktop(0) is not None, sekunden=60, was="AT-SPI-Registry")
        wk = subprocess.Popen([os.path.join(ordner, "wandkladde")], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        prozesse.append(wk)

        # First start: no user yet.
        klick("OK", schliesst=True)
        # The person dialog opens with its name field focused.
        warte(lambda: sichtbar("Neue Person anlegen", "dialog"), was="dialog 'Neue Person anlegen'")
        tippe("Krause", fokus("text"))
        taste("Tab")
        warte(lambda: fokus("text").queryText().getText(0, -1) == "", was="Fokus im Vornamen")
        tippe("Tom", fokus("text"))
        klick("OK", schliesst=True)
        klick("Ja", schliesst=True)          # "Möchtest du Tom Krause jetzt anmelden?"
        klick("OK", schliesst=True)          # "… wurde angemeldet."
        if sichtbar("Schliessen", "push button"):
            klick("Schliessen", schliesst=True)

        # A route of the sample catalogue, a new ascent, the user leads it.
        klick("RATHEN", "table cell")
        taste("Right")
        klick("MÖNCH **", "table cell")
        taste("Right")
        klick("Beispielweg 1 V **", "table cell")
        klick("Neue Begehung")
        klick("Mich zufügen")
        klick("OK", schliesst=True)
        klick("OK", schliesst=True)          # congratulation on the first summit
        assert wk.poll() is None, "das Programm hat sich beendet"
        if os.environ.get("WK_BILDSCHIRMFOTO"):
            def hauptfenster():
                app = programm()
                fenster = (app.getChildAtIndex(i) for i in range(app.childCount))
                return next((a for a in fenster if a is not None and a.name.startswith("Wandkladde VI - [")), None)
            rahmen = warte(hauptfenster, was="Hauptfenster")
            e = rahmen.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            bildschirmfoto(os.path.join(tmp, "Xvfb_screen0"), os.environ["WK_BILDSCHIRMFOTO"], e.x, e.y, e.width, e.height)
        wk.send_signal(signal.SIGTERM)
        wk.wait(20)

        db = os.path.join(ordner, "Daten", "WK6DATENBANK.FDB")
        aus = isql(db, "set list on; select count(*) as anzahl from begehungen b join seilschaft s on s.begehung_id=b.id "
                       "join personen p on p.id=s.person_id join wege w on w.id=b.weg_id "
                       "where p.name='Krause' and w.weg='Beispielweg 1' and s.v='T';\n")
        assert "ANZAHL                          1" in aus, aus
        print("ok: Begehung gespeichert")
    finally:
        for p in reversed(prozesse):
            try:
                if isinstance(p, int):
                    os.kill(p, signal.SIGTERM)
                else:
                    p.terminate()
                    p.wait(10)
            except Exception:
                pass
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()

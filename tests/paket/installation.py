#!/usr/bin/python3
"""The Debian package as a user gets it: made by CPack from the build, unpacked
into a scratch root, its launcher and metainfo checked with the desktop's
tools, the installed program started on a fresh home folder (a second start on
the same logbook hands over and ends, the first is then ended by SIGTERM), and
started again after a reinstall: the logbook and the settings stay, the
program's own files are renewed.

    installation.py <build folder>
"""
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

APP = "de.gratwerk.Wandkladde"


def warte(bedingung, sekunden, was):
    ende = time.time() + sekunden
    while time.time() < ende:
        r = bedingung()
        if r:
            return r
        time.sleep(0.1)
    raise AssertionError("nicht eingetreten: " + was)


def pruefe(bedingung, text):
    if not bedingung:
        raise AssertionError(text)


def starten(programm, env, tmp, n):
    """Two starts on the same logbook: one hands over to the other (whose
    window is up by then) and ends with 0; the other ends by SIGTERM with 0."""
    laeufe = []
    for i in range(2):
        fehler = open(os.path.join(tmp, f"stderr-{n}-{i}.txt"), "w+")
        laeufe.append((subprocess.Popen([programm], env=env, stdout=subprocess.DEVNULL, stderr=fehler), fehler))
    try:
        zuerst = warte(lambda: next((l for l in laeufe if l[0].poll() is not None), None), 180,
                       "eine der beiden Starts übergibt und endet")
        pruefe(zuerst[0].returncode == 0, f"übergebender Start endete mit {zuerst[0].returncode}")
        laufend = next(l for l in laeufe if l is not zuerst)
        pruefe(laufend[0].poll() is None, "das laufende Programm hat sich beendet")
        laufend[0].send_signal(signal.SIGTERM)
        pruefe(laufend[0].wait(120) == 0, f"das Programm endete mit {laufend[0].returncode}")
    finally:
        for p, _ in laeufe:
            if p.poll() is None:
                p.kill()
                p.wait()
    for _, f in laeufe:
        f.seek(0)
        # The offscreen platform names what it cannot do (opacity, raise); a desktop has no such lines.
        text = "".join(z for z in f if not z.startswith("This plugin does not support "))
        pruefe(text == "", "Ausgaben auf stderr:\n" + text)


def isql(env, db, sql):
    r = subprocess.run(["isql-fb", "-user", "SYSDBA", "-q", db], input=sql.encode(), capture_output=True, env=env,
                       check=True)
    return r.stdout.decode("latin-1")


def main():
    bau = os.path.abspath(sys.argv[1])
    tmp = tempfile.mkdtemp(prefix="wk-paket-")
    try:
        # The package of this build; CPack installs into its own staging folder.
        subprocess.run(["cpack", "-G", "DEB", "-B", os.path.join(tmp, "cpack")], cwd=bau, check=True,
                       stdout=subprocess.DEVNULL)
        pakete = glob.glob(os.path.join(tmp, "cpack", "wandkladde_*_amd64.deb"))
        pruefe(len(pakete) == 1, f"ein Paket wandkladde_<version>_amd64.deb erwartet: {pakete}")
        deb = pakete[0]
        abh = subprocess.run(["dpkg-deb", "-f", deb, "Depends"], capture_output=True, text=True, check=True).stdout
        for name in ("libfbclient2", "libqt6widgets6", "libqt6svg6", "libzip4", "firebird3.0-server-core"):
            pruefe(name in abh, f"Abhängigkeit {name} fehlt: {abh}")

        wurzel = os.path.join(tmp, "wurzel")
        subprocess.run(["dpkg", "-x", deb, wurzel], check=True)
        share = os.path.join(wurzel, "usr", "share")
        subprocess.run(["desktop-file-validate", os.path.join(share, "applications", APP + ".desktop")], check=True)
        subprocess.run(["appstreamcli", "validate", "--no-net", os.path.join(share, "metainfo", APP + ".metainfo.xml")],
                       check=True, stdout=subprocess.DEVNULL)
        for kante in (16, 22, 24, 32, 48, 64, 128, 256):
            png = os.path.join(share, "icons", "hicolor", f"{kante}x{kante}", "apps", APP + ".png")
            with open(png, "rb") as f:
                kopf = f.read(24)
            pruefe(kopf[:8] == b"\x89PNG\r\n\x1a\n" and int.from_bytes(kopf[16:20], "big") == kante, png)
        pruefe(os.path.isfile(os.path.join(share, "icons", "hicolor", "scalable", "apps", APP + ".svg")), "SVG fehlt")
        pruefe(os.path.isfile(os.path.join(share, "mime", "packages", APP + ".xml")), "Dateitypen fehlen")

        heim = os.path.join(tmp, "heim")
        os.makedirs(os.path.join(tmp, "lauf"), mode=0o700)
        env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
        env.update(HOME=heim, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=os.path.join(tmp, "lauf"),
                   FIREBIRD_LOCK=os.path.join(tmp, "sperre"))
        programm = os.path.join(wurzel, "usr", "bin", "wandkladde")
        starten(programm, env, tmp, 1)

        ordner = os.path.join(heim, ".local", "share", "Wandkladde VI")
        db = os.path.join(ordner, "Daten", "WK6DATENBANK.FDB")
        pruefe(os.path.isfile(db), "kein Logbuch im Datenordner")
        konfig = os.path.join(ordner, "WKKonfiguration.xml")
        with open(konfig, encoding="latin-1") as f:
            text = f.read()
        pruefe("</Konfiguration>" in text, "keine Konfiguration im Datenordner:\n" + text)
        with open(konfig, "w", encoding="latin-1") as f:
            f.write(text.replace("</Konfiguration>", "<Test><Merker>bleibt</Merker></Test></Konfiguration>"))
        isql(env, db, "insert into personen (id, name, vorname) values (9001, 'Bleibt', 'Erhalten'); commit;\n")

        # Reinstalled, then updated: a shipped file changes.
        subprocess.run(["dpkg", "-x", deb, wurzel], check=True)
        with open(os.path.join(share, "wandkladde", "html", "wk.css"), "a") as f:
            f.write("\n/* neue Fassung */\n")
        starten(programm, env, tmp, 2)
        aus = isql(env, db, "set list on; select count(*) as anzahl from personen where name='Bleibt';\n")
        pruefe("ANZAHL                          1" in aus, "Logbuch nach der Neuinstallation verändert:\n" + aus)
        with open(konfig, encoding="latin-1") as f:
            pruefe("<Merker>bleibt</Merker>" in f.read(), "Konfiguration nach der Neuinstallation verändert")
        with open(os.path.join(ordner, "html", "wk.css")) as f:
            pruefe("neue Fassung" in f.read(), "die Dateien des Programms wurden nicht erneuert")
        print("ok: Paket installiert, gestartet, Logbuch erhalten")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()

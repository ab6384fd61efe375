#!/usr/bin/env python3
"""Draws the pictures of the information pages (resources/html) from the
shapes below and writes them as GIF with ImageMagick's convert.

    tools/html-bilder.py            # rewrites every picture

Property pictures sit on the page background, summit-type pictures on the
dark band at the top of a page; each is flattened onto its background so its
edges stay smooth in a format without partial transparency."""
import math
import os
import re
import subprocess
import sys
import tempfile

ZIEL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "html")
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"

SEITE = "#fbf8f3"      # page background
KOPF = "#7a3e1d"       # band at the top
KACHEL = "#efe4d3"     # tile behind a property picture
RAND = "#d9c6a8"
DUNKEL = "#5a2d14"
STEIN = "#b5562b"
HELL = "#f6d7b5"


def ohne_vorgabestrich(inhalt):
    # Shapes without a stroke of their own get none (the renderer would draw one).
    return re.sub(r'<(rect|circle|polygon|path|text)((?:(?!stroke=)[^>])*?)(/?)>', r'<\1\2 stroke="none"\3>', inhalt)


def zahnrad():
    teile = []
    for k in range(8):
        w = math.radians(k * 45)
        punkte = []
        for dx, dy in ((-1.3, -8.6), (1.3, -8.6), (1.3, -5.5), (-1.3, -5.5)):
            x = 12 + dx * math.cos(w) - dy * math.sin(w)
            y = 12 + dx * math.sin(w) + dy * math.cos(w)
            punkte.append(f"{x:.2f},{y:.2f}")
        teile.append(f'<polygon points="{" ".join(punkte)}" fill="{STEIN}"/>')
    return "".join(teile)


def svg(groesse, inhalt, kachel=True, kachelfarbe=KACHEL):
    inhalt = ohne_vorgabestrich(inhalt)
    hinten = (f'<rect x="0.75" y="0.75" width="22.5" height="22.5" rx="5" fill="{kachelfarbe}" stroke="{RAND}" '
              f'stroke-width="1"/>' if kachel else "")
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{groesse}" height="{groesse}" viewBox="0 0 24 24">'
            f'{hinten}{inhalt}</svg>')


def schreiben(name, text, groesse, hintergrund):
    pfad = os.path.join(ZIEL, name)
    os.makedirs(os.path.dirname(pfad), exist_ok=True)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(text)
        quelle = f.name
    try:
        # Drawn at four times the size and reduced: smooth edges.
        subprocess.run([CONVERT, "-density", str(96 * 4 * groesse // 24), "-background", hintergrund, quelle,
                        "-flatten", "-resize", f"{groesse}x{groesse}", "-colors", "128", pfad], check=True)
    finally:
        os.unlink(quelle)


# --- properties of a route (24 px on the page)
BODEN = f'<line x1="3" y1="20.5" x2="21" y2="20.5" stroke="{DUNKEL}" stroke-width="1.6" stroke-linecap="round"/>'
EIGENSCHAFTEN = {
    # character
    "c_wand.gif": f'<rect x="6" y="3.5" width="12" height="17" rx="1" fill="{STEIN}"/>'
                  f'<path d="M6 8.5h5M13 8.5h5M6 13.5h8M16 13.5h2M6 17.5h3M11 17.5h7" stroke="{HELL}" stroke-width="1.1"/>',
    "c_riss.gif": f'<rect x="5" y="3.5" width="14" height="17" rx="1" fill="{STEIN}"/>'
                  f'<path d="M12.5 3.5 L10.5 8 L13.5 12 L11 16.5 L12.5 20.5" fill="none" stroke="{DUNKEL}" stroke-width="2" '
                  f'stroke-linejoin="round"/>',
    "c_kamin.gif": f'<rect x="4" y="3.5" width="6" height="17" rx="1" fill="{STEIN}"/>'
                   f'<rect x="14" y="3.5" width="6" height="17" rx="1" fill="{STEIN}"/>'
                   f'<rect x="10" y="3.5" width="4" height="17" fill="#5b2a12"/>',
    "c_kante.gif": f'<polygon points="12,3 19,20.5 5,20.5" fill="{STEIN}"/>'
                   f'<polyline points="12,3 12,20.5" stroke="{HELL}" stroke-width="1.4"/>',
    "c_verschneidung.gif": f'<polygon points="12,4 12,21 4.5,17.5 4.5,6.5" fill="{STEIN}"/>'
                           f'<polygon points="12,4 19.5,6.5 19.5,17.5 12,21" fill="#8f3f1c"/>',
    "c_ueberhang.gif": f'<path d="M5 20.5 L8 13 L17.5 6 L19.5 3.5 L5 3.5 Z" fill="{STEIN}"/>' + BODEN,
    "c_quergang.gif": f'<rect x="3.5" y="5" width="17" height="14" rx="1" fill="{STEIN}"/>'
                      f'<path d="M6 12h12M15 9l3 3-3 3M9 9l-3 3 3 3" fill="none" stroke="{HELL}" stroke-width="1.8" '
                      f'stroke-linecap="round" stroke-linejoin="round"/>',
    "c_reibung.gif": f'<polygon points="3.5,20.5 20.5,20.5 20.5,7" fill="{STEIN}"/>'
                     f'<circle cx="14" cy="14.5" r="1.3" fill="{HELL}"/><circle cx="10" cy="17.2" r="1.3" fill="{HELL}"/>',
    # inclination
    "n_geneigt.gif": f'<polygon points="5,20.5 19,20.5 19,4 13,4" fill="{STEIN}"/>' + BODEN,
    "n_senkrecht.gif": f'<rect x="11" y="3.5" width="8" height="17" fill="{STEIN}"/>' + BODEN,
    "n_ueberhaengend.gif": f'<polygon points="14,20.5 19,20.5 19,3.5 7,3.5" fill="{STEIN}"/>' + BODEN,
    "n_dach.gif": f'<path d="M19 20.5 V4 H4.5 V9 H13.5 V20.5 Z" fill="{STEIN}"/>' + BODEN,
    # requirements
    "a_kraft.gif": f'<rect x="7" y="10.8" width="10" height="2.4" fill="{DUNKEL}"/>'
                   f'<rect x="4" y="7" width="3.2" height="10" rx="1" fill="{STEIN}"/>'
                   f'<rect x="16.8" y="7" width="3.2" height="10" rx="1" fill="{STEIN}"/>',
    "a_ausdauer.gif": f'<circle cx="12" cy="13" r="7" fill="{HELL}" stroke="{DUNKEL}" stroke-width="1.6"/>'
                      f'<path d="M12 13V8.5M12 13l3 2" stroke="{DUNKEL}" stroke-width="1.6" stroke-linecap="round"/>'
                      f'<rect x="10.5" y="3" width="3" height="2" fill="{DUNKEL}"/>',
    "a_technik.gif": f'<circle cx="12" cy="12" r="5.2" fill="none" stroke="{STEIN}" stroke-width="3"/>' + zahnrad(),
    "a_psyche.gif": f'<polygon points="13.5,3 6.5,13.5 11,13.5 9.5,21 17.5,9.5 12.5,9.5 14.5,3" fill="{STEIN}" '
                    f'stroke="{DUNKEL}" stroke-width="0.8" stroke-linejoin="round"/>',
    "a_orientierung.gif": f'<circle cx="12" cy="12" r="8" fill="{HELL}" stroke="{DUNKEL}" stroke-width="1.4"/>'
                          f'<polygon points="12,5.5 14,12 12,18.5 10,12" fill="{DUNKEL}"/>'
                          f'<polygon points="12,5.5 14,12 10,12" fill="{STEIN}"/>',
    # protection
    "s_ring.gif": f'<circle cx="12" cy="12" r="6.3" fill="none" stroke="{DUNKEL}" stroke-width="3"/>'
                  f'<rect x="10.6" y="17.5" width="2.8" height="4" fill="{DUNKEL}"/>',
    "s_schlinge.gif": f'<path d="M12 4 C5 4 5 13 12 20 C19 13 19 4 12 4 Z" fill="none" stroke="#2e6da4" stroke-width="2.6"/>'
                      f'<rect x="9.5" y="15.5" width="5" height="3" rx="1" fill="#1f4f7a"/>',
    "s_sanduhr.gif": f'<polygon points="5,4 19,4 13,12 19,20 5,20 11,12" fill="{STEIN}"/>'
                     f'<path d="M4 12 C8 8 16 16 20 12" fill="none" stroke="#2e6da4" stroke-width="2"/>',
    "s_bohrhaken.gif": f'<path d="M8 4.5h8l2 6-6 9.5-6-9.5z" fill="#8d8d8d" stroke="{DUNKEL}" stroke-width="1.1" '
                       f'stroke-linejoin="round"/><circle cx="12" cy="8" r="1.7" fill="{KACHEL}"/>'
                       f'<circle cx="12" cy="14" r="2.2" fill="{KACHEL}"/>',
    "s_haken.gif": f'<path d="M4 16.5 L15 13 L15 16 Z" fill="#8d8d8d" stroke="{DUNKEL}" stroke-width="1"/>'
                   f'<circle cx="17.5" cy="10" r="3" fill="none" stroke="{DUNKEL}" stroke-width="2"/>',
    "s_keil.gif": f'<polygon points="8,11 16,11 14.5,20 9.5,20" fill="#8d8d8d" stroke="{DUNKEL}" stroke-width="1"/>'
                  f'<path d="M10 11 C9 4 15 4 14 11" fill="none" stroke="{DUNKEL}" stroke-width="1.4"/>',
    "s_klemmgeraet.gif": f'<rect x="11" y="3.5" width="2" height="9" fill="{DUNKEL}"/>'
                         f'<path d="M12 12 C6 12 5 17 7.5 20 L12 15.5 Z" fill="#c33b2b"/>'
                         f'<path d="M12 12 C18 12 19 17 16.5 20 L12 15.5 Z" fill="#d9592a"/>'
                         f'<circle cx="12" cy="4" r="2" fill="none" stroke="{DUNKEL}" stroke-width="1.2"/>',
}


def ring_mit_zahl(n):
    return (f'<circle cx="12" cy="11" r="7.4" fill="#ffffff" stroke="{DUNKEL}" stroke-width="2"/>'
            f'<text x="12" y="14.3" font-family="DejaVu Sans" font-weight="bold" font-size="{9.5 if n < 10 else 8}" '
            f'text-anchor="middle" fill="#8f3f1c">{n}</text>'
            f'<rect x="11" y="18.2" width="2" height="3.3" fill="{DUNKEL}"/>')


# --- summit types (32 px on the band at the top of a page)
GIPFELTYPEN = {
    "gipfel.gif": f'<path d="M8 21 V8.5 C8 6.5 9 5 11 4.5 C12.5 4.2 14.5 4.6 15.5 5.8 C16.3 6.8 16 8 16 9 V21 Z" fill="{STEIN}"/>'
                  f'<path d="M10 9.5h4M9.5 14h5M10 17.5h3" stroke="{HELL}" stroke-width="0.9"/>'
                  f'<line x1="4" y1="21" x2="20" y2="21" stroke="{DUNKEL}" stroke-width="1.4"/>',
    "alpin.gif": f'<polygon points="3,20.5 10,7 14,13 16,10 21,20.5" fill="{STEIN}"/>'
                 f'<polygon points="10,7 12.2,11.2 10.8,10.2 9.4,11.6 8.6,10" fill="#ffffff"/>',
    "boulder.gif": f'<path d="M4.5 20.5 C3.5 15 6 10 11 9 C16 8 20 11.5 19.5 20.5 Z" fill="{STEIN}"/>'
                   f'<line x1="3" y1="20.5" x2="21" y2="20.5" stroke="{DUNKEL}" stroke-width="1.4"/>',
    "massiv.gif": f'<path d="M3 21 V12 C3 10 4 9 5.5 9 C7 9 7.5 10 7.5 11 V9 C7.5 6.5 9 5 11 5 C13 5 14 6.5 14 8.5 V10 '
                  f'C14 9 15 8 16.5 8 C18.5 8 19.5 9.5 19.5 11 V21 Z" fill="{STEIN}"/>',
    "wand.gif": f'<rect x="3.5" y="6" width="17" height="15" fill="{STEIN}"/>'
                f'<path d="M3.5 11h7M13 11h7.5M3.5 16h11M17 16h3.5" stroke="{HELL}" stroke-width="1"/>',
    "klettergarten.gif": f'<rect x="4" y="9" width="6" height="12" rx="1" fill="{STEIN}"/>'
                         f'<rect x="12" y="5" width="8" height="16" rx="1" fill="#8f3f1c"/>'
                         f'<path d="M16 5 V15" stroke="#2e6da4" stroke-width="1.2"/>',
    "hoehle.gif": f'<path d="M3 21 V11 C3 6 7 3.5 12 3.5 C17 3.5 21 6 21 11 V21 Z" fill="{STEIN}"/>'
                  f'<path d="M8 21 V15 C8 12 10 10.5 12 10.5 C14 10.5 16 12 16 15 V21 Z" fill="#2b1a10"/>',
}

# --- small pictures of the list window (16 px)
KNOEPFE = {
    "images/kreuz_rot.gif": '<circle cx="12" cy="12" r="9.5" fill="#c62828"/>'
                            '<path d="M8 8l8 8M16 8l-8 8" stroke="#ffffff" stroke-width="2.8" stroke-linecap="round"/>',
    "images/prozess_starten.gif": '<circle cx="12" cy="12" r="9.5" fill="#2f7d32"/>'
                                  '<polygon points="9.5,7.5 17,12 9.5,16.5" fill="#ffffff"/>',
    "images/lesezeichen.gif": f'<path d="M6 3h12v18l-6-5-6 5z" fill="{STEIN}" stroke="{DUNKEL}" stroke-width="1"/>',
}


def main():
    for name, form in EIGENSCHAFTEN.items():
        schreiben(name, svg(24, form), 24, SEITE)
    for n in range(2, 21):
        schreiben(f"s_ring_{n}.gif", svg(24, ring_mit_zahl(n)), 24, SEITE)
    for name, form in GIPFELTYPEN.items():
        schreiben(name, svg(32, form, kachelfarbe="#fff1e0"), 32, KOPF)
    for name, form in KNOEPFE.items():
        schreiben(name, svg(16, form, kachel=False), 16, SEITE)
    return 0


if __name__ == "__main__":
    sys.exit(main())

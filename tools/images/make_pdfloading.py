#!/usr/bin/env python3
"""Writes resources/animations/pdfloading.json: a page whose text lines fill in one after another, then clear.

A vector animation (Lottie JSON, 100 x 100 at 30 frames a second, 2 s a loop). Run from the repository root;
the output is committed, the build does not run this script.
"""
import json

FRAMES = 60
GREY = [0.557, 0.557, 0.576, 1]
BLUE = [0.204, 0.471, 0.965, 1]
EASE_IN = {"x": [0.4], "y": [0]}
EASE_OUT = {"x": [0.2], "y": [1]}


def static(value):
    return {"a": 0, "k": value}


def keyframes(points):
    """points: (frame, value) pairs; each key eases into the next."""
    keys = []
    for (t, v), (_, nxt) in zip(points, points[1:]):
        keys.append({"t": t, "s": v, "e": nxt, "i": EASE_OUT, "o": EASE_IN})
    keys.append({"t": points[-1][0], "s": points[-1][1]})
    return {"a": 1, "k": keys}


def transform(position, scale=None):
    return {"ty": "tr", "p": static(position), "a": static([0, 0]), "s": scale or static([100, 100]),
            "r": static(0), "o": static(100)}


def layer(index, name, shapes):
    return {"ddd": 0, "ind": index, "ty": 4, "nm": name, "sr": 1, "ao": 0, "ip": 0, "op": FRAMES, "st": 0, "bm": 0,
            "ks": {"o": static(100), "r": static(0), "p": static([50, 50, 0]), "a": static([0, 0, 0]),
                   "s": static([100, 100, 100])},
            "shapes": shapes}


def page():
    return layer(1, "page", [{"ty": "gr", "nm": "outline", "it": [
        {"ty": "rc", "d": 1, "s": static([50, 64]), "p": static([0, 0]), "r": static(6)},
        {"ty": "st", "c": static(GREY), "o": static(100), "w": static(4), "lc": 2, "lj": 2},
        transform([0, 0]),
    ]}])


def line(index, y, width, start):
    # Drawn from its left end, so that scaling it horizontally grows it to the right.
    grow = keyframes([(start, [0, 100]), (start + 14, [100, 100]), (46, [100, 100]), (56, [0, 100])])
    return layer(index, "line%d" % index, [{"ty": "gr", "nm": "bar", "it": [
        {"ty": "rc", "d": 1, "s": static([width, 5]), "p": static([width / 2, 0]), "r": static(2.5)},
        {"ty": "fl", "c": static(BLUE), "o": static(100), "r": 1},
        transform([-15, y], grow),
    ]}])


animation = {"v": "5.7.0", "nm": "pdfloading", "fr": 30, "ip": 0, "op": FRAMES, "w": 100, "h": 100, "ddd": 0,
             "assets": [],
             "layers": [line(2, -14, 30, 0), line(3, -2, 30, 8), line(4, 10, 20, 16), page()]}

with open("resources/animations/pdfloading.json", "w") as out:
    json.dump(animation, out, separators=(",", ":"))
    out.write("\n")

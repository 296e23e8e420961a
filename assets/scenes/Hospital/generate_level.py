#!/usr/bin/env python3
"""Writes the hospital treatment scene "HospitalLevel" and its animator controllers.

The scene repeats one shape many times (twelve tools, their sore spots, five patient templates), so it is
generated from the tables below; edit the tables and run this again rather than the JSON. Output is
byte-identical on reruns.

Coordinates are reference pixels of the 1080 x 1920 canvas, origin at the centre, y up. The patient figure
(760 x 1100) stands centred at PATIENT_Y; spot positions are canvas positions on that figure.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", ".."))

PATIENTS = 5
PATIENT_Y = 180
PHASE_DISTANCE = 1080
SHELF_Y = -600
SPOT_SIZE = 115

# Per tool: name, sprite, spot kind, candidate spots, draw min/max, progress budget and speed, mode flags,
# on-target sound, the tool's own particle sprite (None = no effect) and when it plays, whether the patient
# looks sad while it is held, collider offset from the tool's centre (its working point).
TOOLS = [
    dict(name="Sponge", spot="dirt", at=[(-60, 560), (-150, 190), (70, -200)], n=(1, 3), time=2.0, speed=1.0,
         fade=True, sound="SpongeSound", fx="fx_bubble", over=True, point=(0, -25)),
    dict(name="Soap", spot="grime", at=[(-230, -40), (230, -40), (170, 114)], n=(2, 3), time=1.5, speed=1.0,
         rub=True, fade=True, sound="SpongeSound", fx="fx_bubble", over=True, point=(0, -33)),
    dict(name="Spray", spot="scrape", at=[(-70, -200), (-170, 114), (76, -304)], n=(1, 3), time=1.5, speed=1.0,
         fade=True, sound="SpraySound", fx="fx_mist", over=True, sad=True, point=(-83, 51)),
    dict(name="Tweezers", spot="splinter", at=[(-70, -130), (150, 190), (-112, 268)], n=(1, 3), time=1.2,
         speed=1.0, scale=True, sad=True, point=(-55, 65)),
    dict(name="Cream", spot="rash", at=[(0, 120), (75, 215), (-75, 60)], n=(1, 3), time=1.5, speed=1.0,
         rub=True, fade=True, sound="CremeSound", point=(-57, 68)),
    dict(name="Laser", spot="germ", at=[(-100, 20), (112, 268), (70, -110)], n=(2, 3), time=1.5, speed=1.0,
         scale=True, sound="LaserSound", fx="fx_beam", over=True, point=(-48, 58)),
    dict(name="IcePack", spot="bruise", at=[(-76, -304), (100, 40), (-185, 60)], n=(1, 3), time=2.5, speed=1.0,
         fade=True, sound="IceMelting", point=(0, -38)),
    dict(name="Dryer", spot="wet", at=[(-100, 640), (100, 640), (0, 250)], n=(2, 3), time=1.5, speed=1.0,
         fade=True, sound="DryerSound", fx="fx_air", over=True, point=(-88, 20)),
    dict(name="CottonSwab", spot="scratch", at=[(35, 330), (100, 400), (216, 2)], n=(1, 3), time=1.5,
         speed=1.0, rub=True, fade=True, sound="PowderSound", point=(-57, 68)),
    dict(name="Towel", spot="sweat", at=[(60, 560), (-130, 300), (130, 300)], n=(2, 3), time=1.5, speed=1.0,
         rub=True, fade=True, sound="BlanketSound", point=(0, -25)),
    dict(name="Stethoscope", spot="heartbeat", at=[(-55, 215)], n=(1, 1), time=2.5, speed=1.0,
         fade=True, sound="StetoscopeSound", fx="fx_heart", over=True, point=(-42, -48)),
    dict(name="Lollipop", spot="tear", at=[(-95, 395), (95, 395)], n=(1, 2), time=1.5, speed=1.0,
         fade=True, fx="fx_sparkle", grab=True, point=(0, 27)),
]

PATIENT_STATES = ["CharacterIdle", "CharacterSad", "CharacterHappy", "CharacterClothes"]


def image(sprite, color="#ffffff", raycast=False, **extra):
    c = {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": raycast}
    c.update(extra)
    return c


def node(name, position=None, size=None, components=None, children=None, **extra):
    n = {"name": name}
    if position is not None:
        n["position"] = [position[0], position[1], 0]
    if size is not None:
        n["size"] = list(size)
    n.update(extra)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def full(name, components=None, children=None, **extra):
    return node(name, anchorMin=[0, 0], anchorMax=[1, 1], size=[0, 0], components=components,
                children=children, **extra)


def button(name, position, size, sprite, ops, **extra):
    click = [{"target": t, "op": op} if arg is None else {"target": t, "op": op, "arg": arg} for t, op, arg in ops]
    return node(name, position, size,
                [image(sprite, raycast=True), {"type": "Button", "onClick": click, "pressedScale": 0.92}], **extra)


def click_sound():
    return ("Canvas", "PlayButtonClickSound", None)


def particles(sprite, **fields):
    c = {"type": "ParticleSystem", "sprite": sprite, "playOnAwake": False}
    c.update(fields)
    return c


# --- patient templates ---------------------------------------------------------------------------------------

def patient(i):
    return node(f"Character{i}", (0, 0), (760, 1100), children=[
        node("AnimationHolder", (0, 0), (760, 1100), [{"type": "Animator", "controller": "Hospital/Patient"}],
             children=[
                 node("Body", (0, 0), (760, 1100), [image(f"hospital/patients/patient{i}_body")]),
                 node("Face", (0, 275), (300, 220), [image("hospital/patients/face_idle")]),
                 node("Clothes", (0, 0), (760, 1100), [image(f"hospital/patients/patient{i}_clothes")],
                      active=False),
             ])])


# --- sore spots ----------------------------------------------------------------------------------------------

def spot_name(tool, k):
    return f"{tool['name']}Spot{k}"


def spot(tool, k, pos):
    return node(spot_name(tool, k), (pos[0], pos[1] - PATIENT_Y), (120, 120),
                [{"type": "BoxCollider", "size": [110, 110], "pickable": False}], children=[
                    node("Indicator", (0, 0), (SPOT_SIZE + 40, SPOT_SIZE + 40),
                         [image("shell/day_glow", "#ffffffcc"),
                          {"type": "Animator", "controller": "Hospital/Indicator"}], active=False),
                    node("AnimationHolder", (0, 0), (SPOT_SIZE, SPOT_SIZE),
                         [image(f"hospital/level/spot_{tool['spot']}")]),
                    node("ParticleHolder", (0, 0), (10, 10),
                         [particles("hospital/level/fx_sparkle", loop=False, burstCount=14, emissionRate=0,
                                    duration=0.5, lifetime=0.7, startSize=42, startSpeed=320,
                                    sizeOverLifetime=0.4, alphaOverLifetime=0, maxParticles=20)]),
                ])


# --- tools ---------------------------------------------------------------------------------------------------

def tool_node(i, tool):
    name = tool["name"]
    spots = [f"Canvas/PatientArea/Spots/{spot_name(tool, k)}" for k in range(len(tool["at"]))]
    hold = {
        "type": "HoldItemOverItem",
        "allTargetItems": spots,
        "targetItemsCountMin": tool["n"][0],
        "targetItemsCountMax": tool["n"][1],
        "progressTime": tool["time"],
        "itemsProgressSpeed": tool["speed"],
        "itemAnimatedWhenOverItem": True,
        "anim": f"Canvas/Level/Shelf/Items/{name}",
        "animationName": f"{name}Active",
        "playAnimationWhenGrabbed": True,
        "grabbedAnimationName": f"{name}Grabbed",
        "itemParticlePlayWhenOverItem": bool(tool.get("fx")) and tool.get("over", False),
        "itemParticlePlayWhenGrabed": bool(tool.get("fx")) and tool.get("grab", False),
        "fadeout": tool.get("fade", False),
        "scale": tool.get("scale", False),
        "allFadeoutImages": [s + "/AnimationHolder" for s in spots],
        "allIndicatorImagesObjectHolders": [s + "/Indicator" for s in spots],
        "rub": tool.get("rub", False),
        "tutorialObjectHolder": "Canvas/TutorialHolder",
        "buttonsHolder": "Canvas/Level/ButtonsHolder",
        "tutorialImageHolder": "Canvas/TutorialHolder/TutorialImage",
        "thisItemTutorialImage": f"hospital/level/tool_{tool_sprite(name)}",
        "tutorialCheckImageObjectHolder": "Canvas/TutorialHolder/CheckHolder",
        "playFinishedItemUsingParticle": True,
        "thisItemMakesCharacterSad": tool.get("sad", False),
        "soundNeedsToPlayWhenOnTarget": "sound" in tool,
        "soundName": tool.get("sound", ""),
    }
    drag = {
        "type": "ItemDragScript",
        "draggingSpeed": 18,
        "offsetVector": [0, 0, 0],
        "scaleWhenGrabbed": True,
        "scaleVector": [1.15, 1.15, 1],
        "returnToStartPosition": True,
    }
    children = []
    if tool.get("fx"):
        children.append(node("ParticleHolder", tool["point"], (10, 10),
                             [particles(f"hospital/level/{tool['fx']}", loop=True, emissionRate=14, lifetime=0.8,
                                        startSize=46, startSpeed=160, spread=70, sizeOverLifetime=1.6,
                                        alphaOverLifetime=0, maxParticles=30)]))
    return node(name, (0, SHELF_Y), (200, 200), [
        image(f"hospital/level/tool_{tool_sprite(name)}", raycast=True),
        {"type": "BoxCollider", "size": [130, 130], "offset": list(tool["point"])},
        {"type": "Animator", "controller": "Hospital/Tools"},
        drag,
        hold,
    ], children)


def tool_sprite(name):
    return {"IcePack": "ice_pack", "CottonSwab": "cotton_swab"}.get(name, name.lower())


def marker(i):
    return node(f"Marker{i}", (-3000, SHELF_Y - 35), (80, 80),
                [image("hospital/level/marker_empty"), {"type": "Animator", "controller": "Hospital/Marker"}])


# --- the scene -----------------------------------------------------------------------------------------------

def phase_indicator():
    phases = []
    for p in range(4):
        dots = [node(f"Dot{d}", (-75 + 50 * d, 0), (40, 40),
                     [image("hospital/level/phase_dot_on" if d <= p else "hospital/level/phase_dot_off")])
                for d in range(4)]
        phases.append(node(f"Phase{p + 1}", (0, 0), (260, 70), [image("hospital/level/phase_pill")], dots,
                           active=(p == 0)))
    return node("PhaseIndicator", (0, 870), (260, 70), children=phases)


def buttons_holder():
    settings = node("SettingsButtonHolder", (-400, 0), (200, 200), children=[
        node("Settings", (0, 0), (200, 200), [{"type": "Animator", "controller": "Hospital/Settings"}], children=[
            node("Panel", (0, 250), (220, 520), [image("hospital/level/settings_panel")], children=[
                button("SoundButton", (0, 110), (160, 160), "shell/button_circle_blue",
                       [click_sound(), ("Canvas", "ToggleSound", None)],
                       children=[node("Icon", (0, 0), (100, 100), [image("shell/icon_sound_on")])]),
                button("HomeButton", (0, -80), (160, 160), "shell/button_home",
                       [click_sound(), ("Canvas", "HomeButtonPressed", None)]),
            ], scale=[1, 0, 1], active=False),
            button("Gear", (0, 0), (200, 200), "hospital/level/button_settings",
                   [click_sound(), ("Canvas/Level", "OpenSettings", None)]),
        ])])
    previous = button("PreviousPhaseButton", (-170, 0), (200, 200), "shell/button_back",
                      [click_sound(), ("Canvas/Level", "PreviousPhaseClicked", None),
                       ("Canvas/Level", "ActivatePhase", None)])
    previous["components"].append({"type": "CanvasGroup", "alpha": 0, "interactable": False,
                                    "blocksRaycasts": False})
    nxt = button("NextPhaseButton", (380, 0), (240, 240), "shell/button_next",
                 [click_sound(), ("Canvas/Level", "NextPhaseClicked", None), ("Canvas/Level", "ActivatePhase", None)],
                 active=False)
    nxt["components"].append({"type": "CanvasGroup"})
    nxt["components"].append({"type": "Animator", "controller": "Hospital/Pulse"})
    patient_btn = button("NextPatientButton", (380, 0), (260, 260), "hospital/level/button_next_patient",
                         [click_sound(), ("Canvas", "NextPatientPressed", None)], active=False)
    patient_btn["components"].append({"type": "Animator", "controller": "Hospital/Pulse"})
    return node("ButtonsHolder", (0, -830), (1080, 260), children=[settings, previous, nxt, patient_btn])


def tutorial_holder():
    return node("TutorialHolder", (0, -830), (1000, 240), [image("hospital/level/hint_panel")], [
        node("TutorialImage", (-370, 0), (190, 190), [image("hospital/level/tool_sponge")]),
        node("CheckHolder", (380, 0), (130, 130), children=[
            node("CheckIcon", (0, 0), (130, 130),
                 [image("hospital/level/check_icon"), {"type": "Animator", "controller": "Hospital/CheckIcon"}])]),
    ], active=False)


def level_manager():
    tool_paths = [f"Canvas/Level/Shelf/Items/{t['name']}" for t in TOOLS]
    return {
        "type": "LevelManager",
        "distanceBetweenPhases": PHASE_DISTANCE,
        "successParticleHolder": "Canvas/SuccessParticleHolder",
        "phasesHolder": [f"Canvas/PhaseIndicator/Phase{p + 1}" for p in range(4)],
        "previousPhaseButton": "Canvas/Level/ButtonsHolder/PreviousPhaseButton",
        "nextPhaseButton": "Canvas/Level/ButtonsHolder/NextPhaseButton",
        "phasesAnimator": "Canvas/Level",
        "outerItems": [],
        "innerItemsHolder": "Canvas/Level/Shelf/Items",
        "characterHolder": "Canvas/PatientArea/CharacterHolder",
        "characters": [f"Canvas/Characters/Character{i}" for i in range(PATIENTS)],
        "sewingWoundImageHolder": "Canvas/PatientArea/SewingWound",
        "sewingWoundColours": ["#e5737399", "#d9646499", "#c2525299", "#e0707099", "#d65c5c99"],
        "dressingSprites": ["engine/plaster"] * PATIENTS,
        "settingsButtonHolder": "Canvas/Level/ButtonsHolder/SettingsButtonHolder",
        "menuManager": "Canvas",
        "nextPatientButton": "Canvas/Level/ButtonsHolder/NextPatientButton",
        "clockAnimationHolder": "Canvas/ClockAnimationHolder",
        "allItems": tool_paths,
        "finishedItemsMarkers": [f"Canvas/Level/Shelf/Items/Marker{i}" for i in range(4)],
    }


def scene():
    spots = [spot(t, k, pos) for t in TOOLS for k, pos in enumerate(t["at"])]
    boards = [node(f"Board{p}", (PHASE_DISTANCE * p, SHELF_Y - 40), (1080, 330), [image("hospital/level/shelf")])
              for p in range(4)]
    # Marker 3 first: when the single last tool is handed marker 0, marker 0 is drawn over the one it replaces.
    items = [tool_node(i, t) for i, t in enumerate(TOOLS)] + [marker(i) for i in (3, 0, 1, 2)]
    canvas_children = [
        full("Background", [image("hospital/level/background")]),
        phase_indicator(),
        full("PatientArea", children=[
            node("CharacterHolder", (0, PATIENT_Y), (760, 1100)),
            node("SewingWound", (0, PATIENT_Y), (10, 10), [image("hospital/level/spot_scratch", "#00000000")],
                 active=False),
            node("Spots", (0, PATIENT_Y), (760, 1100), children=spots),
        ]),
        full("Characters", children=[patient(i) for i in range(PATIENTS)], active=False),
        # The phases animator sits above both the shelf and the button bar, so one phase clip slides the
        # tools and switches the phase buttons.
        full("Level", [{"type": "Animator", "controller": "Hospital/LevelPhases"}, level_manager()], children=[
            full("Shelf", children=boards + [full("Items", children=items)]),
            buttons_holder(),
        ]),
        tutorial_holder(),
        node("ClockAnimationHolder", (300, 500), (180, 180), children=[
            node("Clock", (0, 0), (180, 180),
                 [image("hospital/level/clock"), {"type": "Animator", "controller": "Hospital/Clock"}])],
             active=False),
        node("SuccessParticleHolder", (0, 350), (10, 10),
             [particles("hospital/level/fx_star", startColor="#ffd166", loop=False, burstCount=48, emissionRate=0, duration=1.0,
                        lifetime=1.8, startSize=96, startSpeed=1100, gravity=1200, spread=150,
                        sizeOverLifetime=0.6, alphaOverLifetime=0.2, maxParticles=60)]),
        node("TopLimit", (0, 700), (10, 10)),
        full("PopUps"),
        {"prefab": "Shell/Curtain", "name": "LoadingHolder"},
    ]
    menu = {"type": "MenuManager", "loadingHolder": "Canvas/LoadingHolder",
            "soundButton": "Canvas/Level/ButtonsHolder/SettingsButtonHolder/Settings/Panel/SoundButton"}
    return {"context": "Hospital",
            "nodes": [{"name": "Canvas", "ui": True, "components": [{"type": "Canvas"}, menu],
                       "children": canvas_children}]}


# --- animator controllers ------------------------------------------------------------------------------------

def clip(length, tracks, loop=False, events=None):
    c = {"length": length, "loop": loop, "tracks": tracks}
    if events:
        c["events"] = events
    return c


def track(path, prop, keys, curve=None):
    t = {"path": path, "property": prop, "keys": keys}
    if curve:
        t["curve"] = curve
    return t


def controllers():
    out = {}
    face = lambda f: track("Face", "sprite", [[0, f"hospital/patients/face_{f}"]])
    clothes = lambda on: track("Clothes", "active", [[0, on]])
    out["Patient"] = {"default": "CharacterIdle", "states": {
        "CharacterIdle": {"clip": clip(2.4, [face("idle"), clothes(False),
                                              track("", "scale", [[0, [1, 1, 1]], [1.2, [1.015, 0.99, 1]],
                                                                  [2.4, [1, 1, 1]]], "smooth")], loop=True)},
        "CharacterSad": {"clip": clip(0.6, [face("sad"), clothes(False),
                                             track("", "rotation", [[0, 0], [0.15, -2], [0.3, 2], [0.45, -1],
                                                                    [0.6, 0]], "smooth")])},
        "CharacterHappy": {"clip": clip(0.9, [face("happy"), clothes(True),
                                               track("", "anchoredPosition", [[0, [0, 0]], [0.25, [0, 60]],
                                                                              [0.5, [0, 0]], [0.7, [0, 25]],
                                                                              [0.9, [0, 0]]], "smooth")])},
        "CharacterClothes": {"clip": clip(0.5, [face("happy"), clothes(True),
                                                 track("Clothes", "alpha", [[0, 0], [0.5, 1]])])},
    }}
    shelf = lambda a, b: track("Shelf", "anchoredPosition", [[0, [a, 0]], [0.6, [b, 0]]], "smooth")
    prev = "ButtonsHolder/PreviousPhaseButton"
    nxt = "ButtonsHolder/NextPhaseButton"
    show_prev = lambda on: [track(prev, "alpha", [[0, 1 if on else 0]]), track(prev, "interactable", [[0, on]])]
    d = PHASE_DISTANCE
    # Going back lands on a finished phase, so the way forward is offered again; the last phase has no way
    # back, since its single tool is all that is left.
    out["LevelPhases"] = {"default": "PhaseIdle", "states": {
        "PhaseIdle": {"clip": clip(0, [])},
        "Phase1To2": {"clip": clip(0.6, [shelf(0, -d)] + show_prev(True))},
        "Phase2To3": {"clip": clip(0.6, [shelf(-d, -2 * d)] + show_prev(True))},
        "Phase3To4": {"clip": clip(0.6, [shelf(-2 * d, -3 * d)] + show_prev(False))},
        "Phase2To1": {"clip": clip(0.6, [shelf(-d, 0), track(nxt, "active", [[0, True]])] + show_prev(False))},
        "Phase3To2": {"clip": clip(0.6, [shelf(-2 * d, -d), track(nxt, "active", [[0, True]])] + show_prev(True))},
    }}
    out["Marker"] = {"default": "ItemNotDone", "states": {
        "ItemNotDone": {"clip": clip(0, [track("", "sprite", [[0, "hospital/level/marker_empty"]]),
                                         track("", "scale", [[0, [1, 1, 1]]])])},
        "ItemDoneAnimation": {"clip": clip(0.5, [track("", "sprite", [[0, "hospital/level/marker_done"]]),
                                                 track("", "scale", [[0, [0.2, 0.2, 1]], [0.3, [1.35, 1.35, 1]],
                                                                     [0.5, [1, 1, 1]]], "smooth")])},
    }}
    out["CheckIcon"] = {"default": "CheckIconInvis", "states": {
        "CheckIconInvis": {"clip": clip(0, [track("", "alpha", [[0, 0]])])},
        "CheckIconVisible": {"clip": clip(0, [track("", "alpha", [[0, 1]]), track("", "scale", [[0, [1, 1, 1]]])])},
        "CheckIconFinished": {"clip": clip(0.5, [track("", "alpha", [[0, 1]]),
                                                 track("", "scale", [[0, [0.3, 0.3, 1]], [0.3, [1.4, 1.4, 1]],
                                                                     [0.5, [1, 1, 1]]], "smooth")])},
    }}
    panel = lambda a, b: [track("Panel", "active", [[0, True], [0.35, b > 0]]),
                          track("Panel", "scale", [[0, [1, a, 1]], [0.35, [1, b, 1]]], "smooth")]
    # The closed state has a length, so that it has run past its end before the first press.
    out["Settings"] = {"default": "SettingsClosed", "states": {
        "SettingsClosed": {"clip": clip(0.05, [track("Panel", "active", [[0, False]])])},
        "OpenSettings": {"clip": clip(0.35, panel(0, 1))},
        "CloseSettings": {"clip": clip(0.35, panel(1, 0))},
    }}
    out["Clock"] = {"default": "SmallClockIdle", "states": {
        "SmallClockIdle": {"clip": clip(0, [])},
        "SmallClockActive": {"clip": clip(0.5, [track("", "rotation", [[0, 0], [0.125, 12], [0.375, -12],
                                                                       [0.5, 0]], "smooth")], loop=True)},
    }}
    out["Indicator"] = {"default": "IndicatorPulse", "states": {
        "IndicatorPulse": {"clip": clip(0.8, [track("", "scale", [[0, [0.85, 0.85, 1]], [0.4, [1.1, 1.1, 1]],
                                                                  [0.8, [0.85, 0.85, 1]]], "smooth")], loop=True)},
    }}
    out["Pulse"] = {"default": "Pulse", "states": {
        "Pulse": {"clip": clip(1.0, [track("", "scale", [[0, [1, 1, 1]], [0.5, [1.08, 1.08, 1]],
                                                         [1.0, [1, 1, 1]]], "smooth")], loop=True)},
    }}
    states = {}
    for t in TOOLS:
        n = t["name"]
        states[f"{n}Idle"] = {"clip": clip(0, [track("", "rotation", [[0, 0]])])}
        states[f"{n}Grabbed"] = {"clip": clip(0.3, [track("", "rotation", [[0, 0], [0.3, -8]], "smooth")])}
        states[f"{n}Active"] = {"clip": clip(0.4, [track("", "rotation", [[0, -8], [0.2, 8], [0.4, -8]], "smooth")],
                                             loop=True)}
    out["Tools"] = {"default": f"{TOOLS[0]['name']}Idle", "states": states}
    return out


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    write(os.path.join(HERE, "HospitalLevel.scene.json"), scene())
    for name, ctrl in controllers().items():
        write(os.path.join(ASSETS, "animators", "Hospital", f"{name}.controller.json"), ctrl)


if __name__ == "__main__":
    main()

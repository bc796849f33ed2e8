#!/usr/bin/env python3
"""Kills the headless game with SIGKILL at random instants of play (spins, count-ups,
level-ups, wheel bonuses, saves) and restarts it on the same documents. After every
restart each document must parse and hold valid values, no leftover temporary file may
stay, and the credits must be at least the last balance seen plus what was then owed,
minus the bet of the pull under way.

    crash_soak.py GAME [--kills N] [--lanes L] [--seed S]
"""
import argparse
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import threading
import time

from driver_pipe import DriverPipe

DDS, BAR1, BAR2, BAR3, BONUS, CHERRIES, SEVEN = 12, 15, 19, 23, 27, 28, 36
RIGS = [
    [BAR1, DDS, BAR2, BAR3, DDS, SEVEN, CHERRIES, DDS, BAR1],      # big win
    [BAR2] * 9,                                                   # count-ups on every line
    [BAR1, BAR1, BAR2, BAR3, BAR2, SEVEN, CHERRIES, BONUS, BAR1],  # wheel bonus
    [BAR1, BAR2, BAR3, SEVEN, CHERRIES, BAR1, BAR2, BAR3, SEVEN],  # nothing
    None,                                                         # the random source's own
]
DOCUMENTS = ["playerscores.json", "gamesettings.json", "upgradetime.json", "luckytime.json",
             "timeremaining.json", "progressivetimer.json", "fbtimer.json", "user.json"]


class Lane(DriverPipe):
    def __init__(self, game, seed, kills):
        self.game, self.random, self.kills = game, random.Random(seed), kills
        self.dir = tempfile.mkdtemp(prefix="fennigold-soak-")
        self.counts = {"kills": 0, "corrupt": 0, "lost": 0, "restarts": 0, "problems": []}
        with open(os.path.join(self.dir, "playerscores.json"), "w") as f:
            json.dump({"progressive": 200000, "totalcredits": 5000, "levelprogress": 0.9, "level": 9}, f)

    def start(self):
        self.proc = subprocess.Popen(
            [self.game, "--headless", "--driver", "--data-dir", self.dir, "--now", str(1_700_000_000 + self.counts["restarts"] * 10),
             "--seed", str(self.random.randrange(1 << 30))],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.counts["restarts"] += 1

    def problem(self, text):
        self.counts["problems"].append(text)

    def check_documents(self):
        for name in os.listdir(self.dir):
            if name.startswith(".") and ".json." in name:
                self.problem("leftover " + name)
        for name in DOCUMENTS:
            path = os.path.join(self.dir, name)
            if not os.path.exists(path):
                continue
            try:
                with open(path) as f:
                    value = json.load(f)
            except ValueError:
                self.counts["corrupt"] += 1
                self.problem(name + " does not parse")
                continue
            if name == "playerscores.json" and not valid_scores(value):
                self.counts["corrupt"] += 1
                self.problem("invalid values: " + json.dumps(value))

    def enter_machine(self):
        state = self.cmd({"cmd": "state"})
        if state["scene"] != "luckyslots":
            self.clear(state)
            self.cmd({"cmd": "tap", "id": "play"})
            self.cmd({"cmd": "advance", "ms": 3100})

    def clear(self, state):
        while state.get("alert"):
            self.cmd({"cmd": "alert", "button": 1})
            state = self.cmd({"cmd": "state"})
        if "interstitialclose" in state["objects"]:
            self.cmd({"cmd": "tap", "id": "interstitialclose"})
        if state["overlay"] is not None and "close" in state["objects"]:
            self.cmd({"cmd": "tap", "id": "close"})
            self.cmd({"cmd": "advance", "ms": 300})

    def play_a_little(self):
        """Random play; returns the last state seen and the bet of the last pull."""
        bet = 0
        state = self.cmd({"cmd": "state"})
        for _ in range(self.random.randint(1, 6)):
            self.clear(state)
            state = self.cmd({"cmd": "state"})
            machine = state.get("machine") or {}
            objects = state["objects"]
            if machine.get("state") == "wheel" and objects.get("bonusspin", {}).get("visible"):
                self.cmd({"cmd": "rig", "wheel": self.random.randint(40, 70)})
                self.cmd({"cmd": "touch", "id": "bonusspin", "phase": "began"})
            elif objects.get("spin", {}).get("enabled") and objects["spin"].get("visible"):
                rig = self.random.choice(RIGS)
                if rig:
                    self.cmd({"cmd": "rig", "frames": rig})
                scores = state["records"]["playerscores"]
                lines = 5 if self.random.random() < 0.3 else machine.get("linesplayed", 1)
                if self.cmd({"cmd": "tap", "id": "betmax" if lines == 5 else "spin"})["ok"]:
                    bet = lines * scores["level"]
            elif self.random.random() < 0.1:
                self.cmd({"cmd": "system", "event": "suspend"})
                self.cmd({"cmd": "system", "event": "resume"})
            self.cmd({"cmd": "advance", "ms": self.random.choice([4, 100, 1000, 2000, 2800, 3000, 12000])})
            state = self.cmd({"cmd": "state"})
        return state, bet

    def cycle(self):
        self.start()
        self.enter_machine()
        self.check_documents()
        state, bet = self.play_a_little()
        scores = state["records"]["playerscores"]
        due = scores["totalcredits"] + scores.get("owedcredits", 0) - bet
        # Kill in the middle of whatever comes next: a new pull, or the reels, count-ups,
        # bonuses and saves already under way.
        if self.random.random() < 0.5:
            rig = self.random.choice(RIGS)
            if rig:
                self.send({"cmd": "rig", "frames": rig})
            self.send({"cmd": "tap", "id": "spin"})
            due -= 5 * scores["level"]
        self.send({"cmd": "advance", "ms": self.random.randint(1, 16000)})
        time.sleep(self.random.random() * 0.02)
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()
        self.counts["kills"] += 1
        self.start()
        after = self.cmd({"cmd": "state"})["records"]["playerscores"]["totalcredits"]
        self.check_documents()
        if after < due:
            self.counts["lost"] += due - after
            self.problem("credits %d after the restart, at least %d were due" % (after, due))
        self.proc.stdin.close()
        self.proc.wait()

    def run(self):
        try:
            for _ in range(self.kills):
                self.cycle()
        except Exception as error:  # a crash or a hang of the game is a finding too
            self.problem("driver: %s" % error)
            if getattr(self, "proc", None):
                self.proc.kill()


def valid_scores(p):
    whole = lambda v: isinstance(v, int) and not isinstance(v, bool)
    number = lambda v: isinstance(v, (int, float)) and not isinstance(v, bool)
    return (whole(p.get("level")) and p["level"] >= 1 and whole(p.get("totalcredits")) and p["totalcredits"] >= 0
            and number(p.get("levelprogress")) and 0 <= p["levelprogress"] < 1
            and number(p.get("progressive")) and p["progressive"] >= 0
            and number(p.get("wheelrotation", 0)) and 0 <= p.get("wheelrotation", 0) < 360
            and p.get("jackpot", 0) in (0, 1) and whole(p.get("owedcredits", 0)) and p.get("owedcredits", 0) >= 0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--lanes", type=int, default=4)
    parser.add_argument("--seed", type=int, default=11)
    args = parser.parse_args()
    lanes = [Lane(args.game, args.seed * 100 + i, args.kills // args.lanes + (i < args.kills % args.lanes))
             for i in range(args.lanes)]
    threads = [threading.Thread(target=lane.run) for lane in lanes]
    started = time.time()
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    total = {k: sum(lane.counts[k] for lane in lanes) for k in ("kills", "corrupt", "lost", "restarts")}
    problems = [p for lane in lanes for p in lane.counts["problems"]]
    print("crash soak: %d kills, %d corrupt documents, %d credits lost, %d problems, %.1f s"
          % (total["kills"], total["corrupt"], total["lost"], len(problems), time.time() - started))
    for p in problems[:20]:
        print("  " + p)
    return 1 if problems or total["kills"] < args.kills else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Ends the headless game at random instants of twelve situations of play (SIGKILL at a
virtual or a wall instant, SIGTERM, SIGINT or SIGHUP, a suspend or an exit and then
SIGKILL) and restarts it on its documents. The balance after the restart must be exactly
one that an uninterrupted twin run of the same situation shows: the balance before the
pull (or the collection, or the video) or the one after it. A wheel bonus drawn and not yet
pressed must still be offered, and pressed must pay what the twin's press paid; the
menu's bonus must never be both paid and ready.

    kill_campaign.py GAME [--runs N] [--lanes L] [--seed S]
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

from driver_pipe import DriverPipe

DDS, BAR1, BAR2, BAR3, BONUS, CHERRIES, SEVEN, ZEL = 12, 15, 19, 23, 27, 28, 36, 41
NOW = 1_700_000_000
WHEEL_PEAK = 55
DOCUMENTS = ["playerscores.json", "gamesettings.json", "upgradetime.json", "luckytime.json",
             "timeremaining.json", "progressivetimer.json", "fbtimer.json", "user.json"]


def middle_row(a, b, c):
    return [BAR1, a, BAR2, BAR3, b, SEVEN, CHERRIES, c, BAR1]


NOTHING = [BAR1, BAR2, BAR3, SEVEN, CHERRIES, BAR1, BAR2, BAR3, SEVEN]
ENTER = [{"cmd": "tap", "id": "play"}, {"cmd": "advance", "ms": 3100}]
THREE_LINES = [{"cmd": "tap", "id": "payline"}, {"cmd": "tap", "id": "payline"}]
PRESS = [{"cmd": "rig", "wheel": WHEEL_PEAK}, {"cmd": "touch", "id": "bonusspin", "phase": "began"}]


def spin(frames, button="spin"):
    return [{"cmd": "rig", "frames": frames}, {"cmd": "tap", "id": button}]


def scores(**fields):
    record = {"progressive": 200000, "totalcredits": 5000, "levelprogress": 0, "level": 1}
    record.update(fields)
    return {"playerscores.json": record}


# name: (documents, preparation, the action, the virtual ms it takes to settle)
SITUATIONS = {
    "plain win": (scores(level=2), ENTER, spin(middle_row(CHERRIES, CHERRIES, CHERRIES)), 4000),
    "count-up": (scores(level=5), ENTER + THREE_LINES, spin([BAR2] * 9), 5000),
    "big win, level 1": (scores(level=1), ENTER, spin(middle_row(SEVEN, SEVEN, SEVEN)), 8000),
    "big win, level 20": (scores(level=20), ENTER, spin(middle_row(SEVEN, SEVEN, SEVEN)), 8000),
    "jackpot": (scores(progressive=250000.37), ENTER, spin(middle_row(ZEL, ZEL, ZEL)), 8000),
    "wheel drawn": (scores(level=3), ENTER, spin(middle_row(BAR1, BAR2, BONUS)), 7000),
    "wheel pressed": (scores(level=3), ENTER + spin(middle_row(BAR1, BAR2, BONUS)) + [{"cmd": "advance", "ms": 7000}],
                      PRESS, 20000),
    "level-up": (scores(level=9, levelprogress=0.99), ENTER, spin(middle_row(BAR2, BAR2, BAR2)), 5000),
    "shop video": (scores(level=6), [{"cmd": "advance", "ms": 1100}],
                   [{"cmd": "tap", "id": "buy"}, {"cmd": "advance", "ms": 300}, {"cmd": "tap", "id": "free2"}], 6000),
    "menu bonus": (dict(scores(level=4), **{"timeremaining.json": {"collecttime": NOW - 60}}),
                   [{"cmd": "advance", "ms": 1100}], [{"cmd": "tap", "id": "bonus"}], 4000),
    "overlay in a count-up": (scores(level=5), ENTER + THREE_LINES,
                              spin([BAR2] * 9) + [{"cmd": "advance", "ms": 3000}, {"cmd": "tap", "id": "store"}], 4000),
    "max bet, level 30": (scores(level=30, totalcredits=100000), ENTER, spin(NOTHING, "betmax"), 3500),
}
ENDINGS = ["kill at a virtual instant", "kill at a wall instant", "SIGTERM", "SIGINT", "SIGHUP",
           "suspend, then kill", "exit, then kill"]


class Game(DriverPipe):
    def __init__(self, binary, directory, seed):
        self.proc = subprocess.Popen(
            [binary, "--headless", "--driver", "--data-dir", directory, "--now", str(NOW), "--seed", str(seed)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def run(self, commands):
        for command in commands:
            self.cmd(command)

    def state(self):
        return self.cmd({"cmd": "state"})

    def credits(self):
        return self.state()["records"]["playerscores"]["totalcredits"]

    def close(self):
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        self.proc.wait(timeout=20)

    def kill(self, sig=signal.SIGKILL):
        self.proc.send_signal(sig)


def prepare(directory, documents):
    for name, value in documents.items():
        with open(os.path.join(directory, name), "w") as f:
            json.dump(value, f)


def finish_wheel(game):
    """In a restarted game with a wheel pending: enter, wait for the dialog, press, settle."""
    game.run(ENTER + [{"cmd": "advance", "ms": 4000}])
    if not game.state()["objects"].get("bonusspin", {}).get("visible"):
        return None
    game.run(PRESS + [{"cmd": "advance", "ms": 20000}])
    return game.credits()


class Twins:
    """The uninterrupted run of each situation and seed, made once."""

    def __init__(self, binary):
        self.binary, self.done, self.lock = binary, {}, threading.Lock()

    def get(self, name, seed):
        with self.lock:
            if (name, seed) in self.done:
                return self.done[(name, seed)]
        documents, preparation, action, settle = SITUATIONS[name]
        directory = tempfile.mkdtemp(prefix="fennigold-twin-")
        try:
            prepare(directory, documents)
            game = Game(self.binary, directory, seed)
            game.run(preparation)
            state = game.state()
            twin = {"before": state["records"]["playerscores"]["totalcredits"]}
            if state["records"]["playerscores"].get("pendingwheel"):
                twin["pending"] = twin["before"]
            game.run(action + [{"cmd": "advance", "ms": settle + 20000}])
            state = game.state()
            twin["after"] = state["records"]["playerscores"]["totalcredits"]
            twin["pressed"] = twin["after"]
            if state["records"]["playerscores"].get("pendingwheel"):
                twin["pending"] = twin["after"]
                game.run(PRESS + [{"cmd": "advance", "ms": 20000}])
                twin["pressed"] = game.credits()
            game.close()
        finally:
            shutil.rmtree(directory, ignore_errors=True)
        with self.lock:
            self.done[(name, seed)] = twin
        return twin


class Lane:
    def __init__(self, binary, twins, seed, first, runs):
        self.binary, self.twins, self.random = binary, twins, random.Random(seed)
        self.first, self.runs = first, runs
        self.results = []  # (situation, ending, problem or None)

    def end(self, game, ending, action, settle):
        """Sends the action and ends the game somewhere in it, as `ending` says."""
        at = self.random.randint(0, settle)
        if ending == "kill at a virtual instant":
            game.run(action + [{"cmd": "advance", "ms": at}])
            game.kill()
        elif ending == "kill at a wall instant":
            for command in action + [{"cmd": "advance", "ms": settle}]:
                game.send(command)
            time.sleep(self.random.random() * 0.03)
            game.kill()
        elif ending in ("SIGTERM", "SIGINT", "SIGHUP"):
            for command in action + [{"cmd": "advance", "ms": at}]:
                game.send(command)
            time.sleep(self.random.random() * 0.03)
            game.kill(getattr(signal, ending))
            try:
                game.proc.wait(timeout=20)
            except subprocess.TimeoutExpired:
                game.kill()
                return ending + " did not end the game"
        else:
            game.run(action + [{"cmd": "advance", "ms": at}])
            game.send({"cmd": "system", "event": "suspend" if ending.startswith("suspend") else "exit"})
            time.sleep(self.random.random() * 0.005)
            game.kill()
        game.proc.wait()
        return None

    def check(self, name, twin, directory):
        for document in DOCUMENTS:
            path = os.path.join(directory, document)
            if os.path.exists(path):
                try:
                    with open(path) as f:
                        json.load(f)
                except ValueError:
                    return document + " does not parse"
        game = Game(self.binary, directory, self.random.randrange(1 << 30))
        try:
            state = game.state()
            for entry in os.listdir(directory):
                if entry.startswith(".") and ".json." in entry:
                    return "leftover " + entry
                if ".damaged-" in entry:
                    return "a document was found damaged: " + entry
            scores = state["records"]["playerscores"]
            balance = scores["totalcredits"]
            allowed = {twin["before"], twin["after"], twin["pressed"]}
            if balance not in allowed:
                return "balance %d, the twin shows %s" % (balance, sorted(allowed))
            if name == "menu bonus":
                ready = state["records"]["timeremaining"]["collecttime"] <= state["now"]
                if ready != (balance == twin["before"]):
                    return "the bonus is %s with a balance of %d" % ("ready" if ready else "collected", balance)
            if scores.get("pendingwheel"):
                if balance != twin.get("pending"):
                    return "a wheel is pending with a balance of %d" % balance
                paid = finish_wheel(game)
                if paid != twin["pressed"]:
                    return "the pending wheel paid %s, the twin's %d" % (paid, twin["pressed"])
            elif balance == twin.get("pending"):
                return "the wheel drawn was lost"
        finally:
            game.close()
        return None

    def one_run(self, index):
        name = list(SITUATIONS)[index % len(SITUATIONS)]
        ending = self.random.choice(ENDINGS)
        seed = self.random.randrange(3)
        twin = self.twins.get(name, seed)
        documents, preparation, action, settle = SITUATIONS[name]
        directory = tempfile.mkdtemp(prefix="fennigold-kill-")
        try:
            prepare(directory, documents)
            game = Game(self.binary, directory, seed)
            game.run(preparation)
            problem = self.end(game, ending, action, settle) or self.check(name, twin, directory)
        except Exception as error:  # a crash or a hang of the game is a finding too
            problem = "driver: %s" % error
        finally:
            shutil.rmtree(directory, ignore_errors=True)
        self.results.append((name, ending, problem))

    def run(self):
        for index in range(self.first, self.first + self.runs):
            self.one_run(index)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("--runs", type=int, default=120)
    parser.add_argument("--lanes", type=int, default=2)
    parser.add_argument("--seed", type=int, default=21)
    args = parser.parse_args()
    twins = Twins(args.game)
    # Lane i takes the runs i, i + L, ...: every situation comes round in turn.
    share = [args.runs // args.lanes + (i < args.runs % args.lanes) for i in range(args.lanes)]
    lanes = [Lane(args.game, twins, args.seed * 100 + i, sum(share[:i]), share[i]) for i in range(args.lanes)]
    started = time.time()
    threads = [threading.Thread(target=lane.run) for lane in lanes]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    results = [r for lane in lanes for r in lane.results]
    wrong = [r for r in results if r[2]]
    print("kill campaign: %d runs, %d wrong, %.1f s" % (len(results), len(wrong), time.time() - started))
    for name in SITUATIONS:
        mine = [r for r in results if r[0] == name]
        print("  %-24s %4d runs, %d wrong" % (name, len(mine), sum(1 for r in mine if r[2])))
    for ending in ENDINGS:
        mine = [r for r in results if r[1] == ending]
        print("  %-26s %4d runs, %d wrong" % (ending, len(mine), sum(1 for r in mine if r[2])))
    for name, ending, problem in wrong[:30]:
        print("  %s, %s: %s" % (name, ending, problem))
    return 1 if wrong or len(results) < args.runs else 0


if __name__ == "__main__":
    sys.exit(main())

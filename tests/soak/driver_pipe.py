"""The driver's pipe to a game started with --driver: one JSON command a line in, one answer
a line out. Shared by the crash soak and the kill campaign; `self.proc` is the game."""
import json


class DriverPipe:
    def send(self, command):
        self.proc.stdin.write(json.dumps(command) + "\n")
        self.proc.stdin.flush()

    def cmd(self, command):
        self.send(command)
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("the driver ended on " + json.dumps(command))
        return json.loads(line)

"""GNU Go as a GTP referee for the analysis scripts."""
import subprocess


class Referee:
    def __init__(self):
        self.g = subprocess.Popen(["/usr/games/gnugo", "--mode", "gtp", "--chinese-rules"],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def ask(self, cmd):
        """The reply's non-empty lines."""
        self.g.stdin.write(cmd + "\n")
        self.g.stdin.flush()
        out = []
        while True:
            line = self.g.stdout.readline()
            if line.strip() == "" and out:
                return out
            if line.strip():
                out.append(line.strip())

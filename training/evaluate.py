#!/usr/bin/python3
"""Top-1 move prediction of a checkpoint or an exported weights file on
records the trainer never saw, as the engine would predict: one pass
(symmetry 0) and the mean of the eight symmetries' probabilities (mode 2),
and top-5 of that mean.

    /usr/bin/python3 training/evaluate.py WEIGHTS_OR_CHECKPOINT RECORDS [--positions N]

Held-out records for this: nettune over games of 2009-12, e.g.
    xz -dc ../shared/data/games/tygem-2009-12.sgf.xz | head -1000 > m12.sgf
    printf 'nettune m12.sgf m12.train m12.test\\nquit\\n' | build/korvi_cpu -g
(both output files are unseen positions).
"""

import argparse

import numpy as np
import torch

import model as netmodel
import records


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("weights")
    ap.add_argument("records")
    ap.add_argument("--positions", type=int, default=20000)
    ap.add_argument("--threads", type=int, default=4)
    args = ap.parse_args()
    torch.set_num_threads(args.threads)

    net = netmodel.PolicyNet()
    if args.weights.endswith(".bin"):
        netmodel.load_weights(net, args.weights)
    else:
        net.load_state_dict(torch.load(args.weights)["model"])
    net.eval()

    planes, moves = records.decode(records.open_records(args.records)[:args.positions])
    one, eight, five, n = 0, 0, 0, len(planes)
    with torch.no_grad():
        for b in range(0, n, 256):
            p = planes[b:b + 256]
            target = torch.from_numpy(moves[b:b + 256, 0])
            # The engine lists empty points only.
            empty = torch.from_numpy(p[:, 0].astype(np.float32))
            mean = 0
            for s in range(8):
                x = torch.from_numpy(p[:, :, netmodel.TAKE[s]].astype(np.float32).reshape(-1, 24, 19, 19))
                prob = torch.softmax(net(x)[:, 0], dim=1)
                # Back to board points: board point t sits at network point PLACE[s][t].
                board = prob[:, torch.from_numpy(netmodel.PLACE[s])] * empty
                if s == 0:
                    one += (board.argmax(dim=1) == target).sum().item()
                mean = mean + board
            eight += (mean.argmax(dim=1) == target).sum().item()
            five += (mean.topk(5, dim=1).indices == target[:, None]).any(dim=1).sum().item()
    print(f"{n} positions: top-1 one pass {one / n:.4f}, eight symmetries {eight / n:.4f}, "
          f"top-5 eight symmetries {five / n:.4f}")


if __name__ == "__main__":
    main()

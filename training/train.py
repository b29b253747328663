#!/usr/bin/python3
"""Trains the engine's policy network on nettune's training files.

    /usr/bin/python3 training/train.py --run training/runs/NAME \
        --train 'training/runs/data/*.train' --test 'training/runs/data/*.test'

Adam (lr 5e-4; plain SGD did not learn this network), batch 128 (on this
processor a step of 128 runs about 1.7 times as many samples per second as
one of 256), a random one of the eight board symmetries per sample.
--lr-schedule lowers the rate at given sample counts, e.g.
"1400000:2.5e-4,1700000:1.2e-4". Resumes from RUN/checkpoint.pt
when it exists. Every --checkpoint-every samples it saves model and
optimiser, measures loss and top-1 of the played move on the first
--eval-positions held-out records, and when top-1 improves saves RUN/best.pt
and exports RUN/best_weights.bin (the engine's format). Progress goes to
standard output (redirect it to RUN/train.log).
"""

import argparse
import glob
import os
import queue
import random
import threading
import time

import numpy as np
import torch
from torch import nn

import model as netmodel
import records

# Weights of the three heads: the played move, then the next two moves, which
# only shape the features and are never read by the engine.
HEAD_WEIGHTS = (1.0, 0.5, 0.5)
CHUNK = 16384


def batches(files, batch_size, seed):
    """Endless batches (x float (b,24,19,19), targets int64 (b,3)) drawn from
    random chunks of random files (weighted by size), symmetry per sample."""
    rng = np.random.default_rng(seed)
    data = [records.open_records(f) for f in files]
    sizes = np.array([len(d) for d in data], dtype=np.float64)
    weights = sizes / sizes.sum()
    while True:
        d = data[rng.choice(len(data), p=weights)]
        start = int(rng.integers(0, max(1, len(d) - CHUNK)))
        planes, moves = records.decode(d[start:start + CHUNK])
        order = rng.permutation(len(planes))
        for b in range(0, len(order) - batch_size + 1, batch_size):
            idx = order[b:b + batch_size]
            sym = rng.integers(0, 8, size=batch_size)
            x = np.take_along_axis(planes[idx], netmodel.TAKE[sym][:, None, :], axis=2)
            t = netmodel.PLACE[sym[:, None], moves[idx]]
            yield (torch.from_numpy(x.reshape(batch_size, 24, 19, 19).astype(np.float32)),
                   torch.from_numpy(t))


def prefetch(generator, depth=8):
    q = queue.Queue(maxsize=depth)

    def run():
        for item in generator:
            q.put(item)

    threading.Thread(target=run, daemon=True).start()
    while True:
        yield q.get()


def loss_of(logits, targets):
    ce = nn.functional.cross_entropy
    return sum(w * ce(logits[:, h], targets[:, h]) for h, w in enumerate(HEAD_WEIGHTS))


def load_eval_set(files, count):
    planes, moves = [], []
    left = count
    for f in files:
        d = records.open_records(f)
        p, m = records.decode(d[:left])
        planes.append(p)
        moves.append(m)
        left -= len(p)
        if left <= 0:
            break
    planes = np.concatenate(planes)
    moves = np.concatenate(moves)
    x = torch.from_numpy(planes.reshape(-1, 24, 19, 19).astype(np.float32))
    return x, torch.from_numpy(moves)


def evaluate(net, x, t, batch=512):
    net.eval()
    correct, total_loss = 0, 0.0
    with torch.no_grad():
        for b in range(0, len(x), batch):
            logits = net(x[b:b + batch])
            tb = t[b:b + batch]
            total_loss += nn.functional.cross_entropy(logits[:, 0], tb[:, 0], reduction="sum").item()
            correct += (logits[:, 0].argmax(dim=1) == tb[:, 0]).sum().item()
    net.train()
    return correct / len(x), total_loss / len(x)


def parse_schedule(text):
    """"S1:LR1,S2:LR2" -> [(S1, LR1), (S2, LR2)] sorted by sample count."""
    steps = []
    for item in filter(None, (part.strip() for part in text.split(","))):
        samples, lr = item.split(":")
        steps.append((int(samples), float(lr)))
    return sorted(steps)


def rate_at(base, schedule, samples):
    lr = base
    for start, value in schedule:
        if samples >= start:
            lr = value
    return lr


def save_atomic(obj, path):
    tmp = path + ".tmp"
    torch.save(obj, tmp)
    os.replace(tmp, path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--run", required=True)
    ap.add_argument("--train", required=True, help="glob of training files")
    ap.add_argument("--test", required=True, help="glob of held-out files")
    ap.add_argument("--threads", type=int, default=10)
    ap.add_argument("--batch", type=int, default=128)
    ap.add_argument("--lr", type=float, default=5e-4)
    ap.add_argument("--lr-schedule", default="",
                    help="SAMPLES:LR,... the rate from that many samples on")
    ap.add_argument("--checkpoint-every", type=int, default=51200)
    ap.add_argument("--eval-positions", type=int, default=8192)
    ap.add_argument("--max-samples", type=int, default=0, help="stop after this many (0: never)")
    args = ap.parse_args()

    torch.set_num_threads(args.threads)
    os.makedirs(args.run, exist_ok=True)
    train_files = sorted(glob.glob(args.train))
    test_files = sorted(glob.glob(args.test))
    if not train_files or not test_files:
        raise SystemExit("no training or testing files")

    net = netmodel.PolicyNet()
    optimiser = torch.optim.Adam(net.parameters(), lr=args.lr)
    state = {"samples": 0, "best_top1": -1.0}
    checkpoint = os.path.join(args.run, "checkpoint.pt")
    if os.path.exists(checkpoint):
        saved = torch.load(checkpoint)
        net.load_state_dict(saved["model"])
        optimiser.load_state_dict(saved["optimizer"])
        state = saved["state"]
        print(f"resumed at {state['samples']} samples, best top-1 {state['best_top1']:.4f}", flush=True)
    schedule = parse_schedule(args.lr_schedule)
    current_lr = None

    eval_x, eval_t = load_eval_set(test_files, args.eval_positions)
    print(f"training files {len(train_files)}, held-out positions {len(eval_x)}", flush=True)
    stream = prefetch(batches(train_files, args.batch, seed=state["samples"] + random.randrange(1 << 30)))

    net.train()
    started, window_loss, window_n = time.time(), 0.0, 0
    next_checkpoint = (state["samples"] // args.checkpoint_every + 1) * args.checkpoint_every
    while args.max_samples == 0 or state["samples"] < args.max_samples:
        lr = rate_at(args.lr, schedule, state["samples"])
        if lr != current_lr:
            for group in optimiser.param_groups:
                group["lr"] = lr
            current_lr = lr
            print(f"learning rate {lr:g} from {state['samples']} samples", flush=True)
        x, t = next(stream)
        logits = net(x)
        loss = loss_of(logits, t)
        optimiser.zero_grad(set_to_none=True)
        loss.backward()
        optimiser.step()
        state["samples"] += len(x)
        window_loss += loss.item()
        window_n += 1
        if window_n == 20:
            rate = 20 * args.batch / (time.time() - started)
            print(f"samples {state['samples']} loss {window_loss / window_n:.4f} {rate:.0f}/s", flush=True)
            started, window_loss, window_n = time.time(), 0.0, 0
        if state["samples"] >= next_checkpoint:
            next_checkpoint += args.checkpoint_every
            top1, eval_loss = evaluate(net, eval_x, eval_t)
            improved = top1 > state["best_top1"]
            if improved:
                state["best_top1"] = top1
            save_atomic({"model": net.state_dict(), "optimizer": optimiser.state_dict(),
                         "state": state}, checkpoint)
            if improved:
                save_atomic({"model": net.state_dict(), "state": state},
                            os.path.join(args.run, "best.pt"))
                netmodel.export_weights(net, os.path.join(args.run, "best_weights.bin"))
            print(f"checkpoint samples {state['samples']} held-out top-1 {top1:.4f} "
                  f"loss {eval_loss:.4f}{' best' if improved else ''}", flush=True)
            started = time.time()


if __name__ == "__main__":
    main()

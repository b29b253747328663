"""The policy network of the engine, in PyTorch, and its export.

Fourteen convolutions over 19x19 with zero padding, ELU after every layer
(the last one too): 5x5 24->128, twelve 3x3 128->128, 3x3 128->3. Output
plane 0 predicts the move played, planes 1 and 2 the next move and the move
after. PyTorch's convolution is the engine's: out[o][y][x] = b[o] +
sum w[o][c][ky][kx] * in[c][y+ky-r][x+kx-r], and its weight tensor
(out, in, kh, kw) is the engine's [o][c][ky][kx] order, so export is a
flat copy, layer by layer, weights then biases.
"""

import numpy as np
import torch
from torch import nn

WEIGHT_COUNT = 1851395

# Symmetry s: the network's point (x, y) takes the board's point
# take[s][y*19+x] (network/symmetry.h).
def _take(s, x, y):
    m = 18
    return [x + 19 * y, x + 19 * (m - y), (m - x) + 19 * y, (m - x) + 19 * (m - y),
            y + 19 * x, y + 19 * (m - x), (m - y) + 19 * x, (m - y) + 19 * (m - x)][s]

TAKE = np.array([[_take(s, i % 19, i // 19) for i in range(361)] for s in range(8)],
                dtype=np.int64)
# PLACE[s][board point] = network point that holds it.
PLACE = np.argsort(TAKE, axis=1)


class PolicyNet(nn.Module):
    def __init__(self):
        super().__init__()
        layers = [nn.Conv2d(24, 128, 5, padding=2)]
        layers += [nn.Conv2d(128, 128, 3, padding=1) for _ in range(12)]
        layers += [nn.Conv2d(128, 3, 3, padding=1)]
        self.convs = nn.ModuleList(layers)

    def forward(self, x):
        """x: (n, 24, 19, 19) float -> (n, 3, 361) values before the softmax."""
        for conv in self.convs:
            x = nn.functional.elu(conv(x))
        return x.flatten(2)


def export_weights(model, path):
    parts = []
    for conv in model.convs:
        parts.append(conv.weight.detach().cpu().float().numpy().ravel())
        parts.append(conv.bias.detach().cpu().float().numpy().ravel())
    flat = np.concatenate(parts).astype("<f4")
    assert flat.size == WEIGHT_COUNT, flat.size
    tmp = path + ".tmp"
    flat.tofile(tmp)
    import os
    os.replace(tmp, path)
    return flat


def load_weights(model, path):
    flat = np.fromfile(path, dtype="<f4")
    assert flat.size == WEIGHT_COUNT, flat.size
    offset = 0
    with torch.no_grad():
        for conv in model.convs:
            for p in (conv.weight, conv.bias):
                n = p.numel()
                p.copy_(torch.from_numpy(flat[offset:offset + n].copy()).view_as(p))
                offset += n

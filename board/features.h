#pragma once
// Move features: describes one candidate move of the side to move by 110
// yes/no features and its twelve-point pattern code, for the gamma model of
// pattern_weights.h. The bit numbers index the compiled-in feature weights
// and are fixed:
//
//   0-9     ownership share f of the point for the mover, ten buckets of 0.1
//   10-16   criticality of the point
//   17-27   escape from atari: stones saved, empty neighbours, share class
//   28-40   smallest own neighbouring liberty count, by empty neighbours
//   41-47   capture: stones taken, share class
//   48      self-atari
//   49-64   smallest opponent neighbouring liberty count, with ko, compared
//           with the own count, share class
//   65-66   pass after no pass / after one pass
//   67-72   distance to the edge 0..5+
//   73-74   wide / narrow influence map non-zero
//   75-90   move distance to the last move 2..17+
//   91-106  move distance to the move before 2..17+
//   107     the escape runs into a ladder
//   108-109 one / several strings touch both the point and the last move
//
// Bucket edges: a lower bound is the single-precision constant, an upper
// bound the double one, so at 0.7, 0.9, 0.03 and 0.11 a value equal to the
// single-precision constant lands in both buckets. The weights were fitted
// with exactly these edges.

#include "board/influence.h"
#include "board/pattern_weights.h"
#include "board/position.h"

namespace korvi {

// Fills `features` for `vertex` (an empty interior point, or -1 for the pass)
// for position.to_move. The maps are those of the same position (both
// required, one value per vertex). Reads the ownership statistics (the
// point's counts over whole playouts) without a lock; with no playout
// recorded the share is unknown: no share or share-class bit is set and the
// criticality counts as 0. Reentrant: the position is only read.
void extract_features(FeatureSet& features, const PlayoutPosition& position,
                      const InfluenceMap& wide_map, const InfluenceMap& narrow_map, int vertex);

}  // namespace korvi

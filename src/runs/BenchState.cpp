/*
 * Keeps the bench readings in one flat vector addressed by one-based channel, kind and row.
 */
#include "runs/BenchState.h"

#include "platform/SharedState.h"

int BenchState::offset(int c, int k, int i) {
    platform::checkIndex(c, 1, Channels);
    platform::checkIndex(k, 1, Kinds);
    platform::checkIndex(i, 1, Rows);
    // Rows run innermost, which lets series() hand out a plain pointer: (2, 1, 1) gives 1 * 3 *
    // 2010 = 6030.
    return ((c - 1) * Kinds + (k - 1)) * Rows + (i - 1);
}

float& BenchState::BenchData(int c, int k, int i) {
    return data_[size_t(offset(c, k, i))];
}

float BenchState::BenchData(int c, int k, int i) const {
    return data_[size_t(offset(c, k, i))];
}

const float* BenchState::series(int c, int k) const {
    return &data_[size_t(offset(c, k, 1))];
}

BenchState& benchState() {
    return platform::ownedState<BenchState>();
}

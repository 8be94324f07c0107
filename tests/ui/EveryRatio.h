#pragma once

#include <QtGlobal>

#include <vector>

namespace zeltor::test {

// Every device pixel ratio from 1.00 to 3.00 in steps of 0.01, and the thirds between them: the
// ratios a rule of the painting must hold at, not only the ones a report named.
inline std::vector<qreal> everyRatio() {
    std::vector<qreal> ratios;
    for (int hundredths = 100; hundredths <= 300; ++hundredths)
        ratios.push_back(hundredths / 100.0);
    for (const qreal third : {4.0 / 3, 5.0 / 3, 7.0 / 3})
        ratios.push_back(third);
    return ratios;
}

} // namespace zeltor::test

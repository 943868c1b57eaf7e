// Where the document's test came from; a read test carries it until it replaces the document's.
#pragma once

namespace kpx {

enum DocOrigin : int {
    kOriginTestFile = 1,    // an instrument test file (kind 1)
    kOriginAnalysis = 2,    // a new test or an analysis file of kind 2
    kOriginAnalysisRaw = 3, // an analysis file of kind 3
    kOriginOldTestFile = 5, // an old instrument file
};

} // namespace kpx

#pragma once

// Scripts run in process through the batch interpreter on a document, for
// the tests of its commands.

#include "InspectorTestSupport.h"

#include "inspector/cli/BatchInterpreter.h"
#include "inspector/core/FormDocument.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace inspector::testing {

struct TTranscript {
    std::string Output;
    int Status = -1;
    std::vector<std::string> Lines() const { return SplitLines(Output); }
};

// What `script` writes when run on the document, and its exit status.
inline TTranscript RunBatch(TFormDocument& document, const std::string& script)
{
    std::istringstream in(script);
    std::ostringstream out;
    TBatchInterpreter interpreter(document, out);
    TTranscript result;
    result.Status = interpreter.Run(in);
    result.Output = out.str();
    return result;
}

// What `script` writes; the test fails unless it ends with `expectedStatus`.
inline std::string RunBatchOutput(TFormDocument& document, const std::string& script, int expectedStatus = 0)
{
    const TTranscript result = RunBatch(document, script);
    EXPECT_EQ(result.Status, expectedStatus) << script << "\n" << result.Output;
    return result.Output;
}

}

#include "designs.h"

bool runAsymmetricalDesign(DesignState &state, const InputTexts &texts, const LogSink &addLine)
{
    if (ReadInputs(state, texts, addLine))
        return false;
    return false; // the design itself is not built yet
}

bool runSymmetricalDesign(DesignState &state, const InputTexts &texts, const LogSink &addLine)
{
    if (ReadInputs(state, texts, addLine))
        return false;
    return false; // the design itself is not built yet
}

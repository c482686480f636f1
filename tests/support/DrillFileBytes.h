#pragma once

#include "ArchiveRoundTrip.h"
#include "documents/DrillDocument.h"
#include "documents/TimelineRecord.h"
#include "sets/ProductionInfo.h"

#include <string>

namespace cdz::test {

// The drill as its file would hold it now, written with a fresh production and timeline record.
inline std::string DrillFileBytes() {
    ProductionInfo production;
    TimelineRecord timeline;
    const DrillDocument document(production, timeline);
    return ArchiveOf(document);
}

}  // namespace cdz::test

#pragma once

#include <functional>

class QWidget;
class TCustomFrameList;
class TdmMain;

// Creates a list frame with the given owner; the hosts of list frames take one of these.
using TFrameFactory = std::function<TCustomFrameList*(QWidget* owner)>;

template <class TFrame>
TFrameFactory FrameFactory(TdmMain& data) {
    return [&data](QWidget* owner) -> TCustomFrameList* { return new TFrame(data, owner); };
}

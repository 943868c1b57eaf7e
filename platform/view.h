// The interface every view of a document implements.
#pragma once

#include <cstdint>

namespace kpx {

class Document;

class View {
public:
    virtual ~View() = default;
    // hint keeps the numeric values the senders use (0, 10, 20, 60, packed readings).
    virtual void OnUpdate(View* sender, std::intptr_t hint, void* hintObject) = 0;
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
};

} // namespace kpx

#pragma once
// The one place where the search windows hold their background threads.
#include "core/app/UiInvoker.h"
#include "core/search/SearchThread.h"

#include <memory>

// The invoker of the search and thumbnail threads of every window: it lives
// as long as the application, since a stopped thread may still be finishing
// its request after its window has gone. UI thread.
UiInvoker& SearchWindowInvoker();

// A window's slot for one running search. It owns the searches it was given;
// stopping the slot asks the running one to stop and abandons it, so none of
// its notifications reaches the window any more. Destroying the slot
// abandons and joins them all.
class SearchSlot {
public:
    SearchSlot() = default;
    SearchSlot(const SearchSlot&) = delete;
    SearchSlot& operator=(const SearchSlot&) = delete;

    void Hold(SearchThreadPtr<> search) { current_ = &searches_.Add(std::move(search)); }
    bool Filled() const { return current_ != nullptr; }
    bool Holds(const TSearchThread& search) const { return current_ == &search; }
    // The search finished by itself (it is joined later, never from its own
    // handler).
    void Release() { current_ = nullptr; }
    void Stop()
    {
        if (!current_)
            return;
        current_->RequestStop();
        current_->Abandon();
        current_ = nullptr;
    }

private:
    SearchGroup searches_;
    TSearchThread* current_ = nullptr;
};

#pragma once
// The one place where the search windows hold their background threads.
#include "core/app/UiInvoker.h"
#include "core/search/SearchThread.h"

#include <memory>

// The invoker of the search and thumbnail threads of every window: it lives
// as long as the application, since a stopped thread may still be finishing
// its request after its window has gone. UI thread.
UiInvoker& SearchWindowInvoker();

// A window's slot for one running search. Stopping it (or destroying it)
// asks the search to stop and detaches it, so none of its notifications
// reaches the window any more.
class SearchSlot {
public:
    SearchSlot() = default;
    ~SearchSlot() { Stop(); }
    SearchSlot(const SearchSlot&) = delete;
    SearchSlot& operator=(const SearchSlot&) = delete;

    void Hold(std::shared_ptr<TSearchThread> search) { search_ = std::move(search); }
    bool Filled() const { return search_ != nullptr; }
    bool Holds(const TSearchThread& search) const { return search_.get() == &search; }
    // The search finished by itself.
    void Release() { search_.reset(); }
    void Stop()
    {
        if (!search_)
            return;
        search_->RequestStop();
        search_->Detach();
        search_.reset();
    }

private:
    std::shared_ptr<TSearchThread> search_;
};

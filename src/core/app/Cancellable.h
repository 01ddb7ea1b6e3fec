#pragma once

// Something the UI thread may cut short while the runner uses it: the
// converter of a conversion step, or the HTTP client of a sign-in or upload.
class Cancellable {
public:
    virtual ~Cancellable() = default;
    virtual void Cancel() = 0;
};

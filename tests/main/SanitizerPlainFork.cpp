// Linked into the test programs of the ThreadSanitizer build only.
//
// QProcess starts programs with clone(CLONE_VM | CLONE_VFORK): the child
// borrows the parent's memory and thread until it execs. The checker's clone
// hook then runs its after-fork code in that child, on the parent's own
// thread state, and from then on no lock or join of the parent's thread
// orders anything for the checker: every later hand-over from the test's
// thread to a server thread is reported as a race on a "destroyed" mutex.
// Here such a clone becomes a plain fork-like one (own copy of memory), which
// the checker follows like fork(); the child still only execs, so programs
// behave as before.

#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

extern "C" int clone(int (*function)(void*), void* stack, int flags, void* argument, ...)
{
    // The optional arguments are passed on as given; clone reads only those
    // its flags ask for.
    va_list optional;
    va_start(optional, argument);
    pid_t* parentTid = va_arg(optional, pid_t*);
    void* tls = va_arg(optional, void*);
    pid_t* childTid = va_arg(optional, pid_t*);
    va_end(optional);

    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const auto next = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    constexpr int kBorrowedParent = CLONE_VM | CLONE_VFORK;
    if ((flags & kBorrowedParent) == kBorrowedParent && !(flags & CLONE_THREAD))
        flags &= ~kBorrowedParent;
    return next(function, stack, flags, argument, parentTid, tls, childTid);
}

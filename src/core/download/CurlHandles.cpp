/*
 * Helpers for every libcurl user: growing string lists and one-time global initialisation.
 */
#include "core/download/CurlHandles.h"

bool AppendToSlist(CurlSlist& list, const char* line)
{
    curl_slist* grown = curl_slist_append(list.get(), line);
    if (!grown)
        return false;
    // Released before reset because append returns the same head for a non-empty list, and reset
    // would free it.
    list.release();
    list.reset(grown);
    return true;
}

bool EnsureCurlInitialised()
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return initialised;
}

#pragma once
#include <QStringList>

// The routes of CLIPFOLIO_CONNECT_TO: comma-separated libcurl CONNECT_TO
// entries ("HOST:PORT:ADDRESS:PORT", empty fields match anything), so that
// addresses keep their real host names while the connection goes elsewhere
// (a local fake site for tests and demonstrations). Read on every call;
// every HttpClient applies them when it is made.
QStringList ConnectToRoutes();

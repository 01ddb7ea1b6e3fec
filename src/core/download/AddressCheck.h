#pragma once
#include <QString>

// The add task dialog's advice on a video address: which site it is from,
// the output name it proposes and whether converting makes sense. It only
// advises; any non-empty address can be confirmed.
struct AddressCheck {
    // Shown beside the address.
    QString Verdict = "...";
    // The account group is offered (YouTube pages only).
    bool ShowAccount = false;
    // "Convert Video" may be ticked; when false it is also cleared.
    bool ConvertEnabled = false;
    // The proposed output file name; empty when the address names no file.
    QString FileName;
    // The extension the download will have, lower case with its dot; empty
    // when the address gives none (the previous one then stays).
    QString DownloadExt;
};

AddressCheck CheckVideoAddress(const QString& address);

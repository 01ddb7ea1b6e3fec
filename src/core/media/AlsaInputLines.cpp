// A sound card's capture sources as input lines, through ALSA's mixer:
// the items of an enumerated capture control ("Input Source": "Front Mic",
// "Line") or the controls that have a capture switch ("Mic", "Line", "CD"
// on older cards), without the card's master "Capture" switch.
#include "core/media/CaptureInputLines.h"

#include <alsa/asoundlib.h>

#include <QStringList>

#include <memory>

namespace {
struct MixerCloser {
    void operator()(snd_mixer_t* mixer) const { snd_mixer_close(mixer); }
};
using MixerPtr = std::unique_ptr<snd_mixer_t, MixerCloser>;

bool Failed(QString* error, const QString& what, int code)
{
    *error = "ALSA: " + what + ": " + QString::fromUtf8(snd_strerror(code));
    return false;
}

MixerPtr OpenMixer(const QString& name, QString* error)
{
    snd_mixer_t* raw = nullptr;
    int ret = snd_mixer_open(&raw, 0);
    if (ret < 0) {
        Failed(error, "cannot open a mixer", ret);
        return nullptr;
    }
    MixerPtr mixer(raw);
    const QByteArray card = name.toUtf8();
    if ((ret = snd_mixer_attach(raw, card.constData())) < 0 || (ret = snd_mixer_selem_register(raw, nullptr, nullptr)) < 0 ||
        (ret = snd_mixer_load(raw)) < 0) {
        Failed(error, "cannot open the mixer of \"" + name + "\"", ret);
        return nullptr;
    }
    return mixer;
}

// Port text: the control's name, its index and the item (-1 for a switch).
QString PortOf(snd_mixer_elem_t* element, int item)
{
    return QStringList{QString::fromUtf8(snd_mixer_selem_get_name(element)),
                       QString::number(snd_mixer_selem_get_index(element)), QString::number(item)}
        .join('\n');
}

bool IsLineControl(snd_mixer_elem_t* element)
{
    return snd_mixer_selem_is_active(element) &&
           (snd_mixer_selem_is_enum_capture(element) ||
            (snd_mixer_selem_has_capture_switch(element) && qstrcmp(snd_mixer_selem_get_name(element), "Capture") != 0));
}

// Calls visit(element, item) for every line: each item of an enumerated
// control, -1 for a switch.
template <typename Visit> void ForEachLine(snd_mixer_t* mixer, Visit visit)
{
    for (snd_mixer_elem_t* element = snd_mixer_first_elem(mixer); element; element = snd_mixer_elem_next(element)) {
        if (!IsLineControl(element))
            continue;
        if (!snd_mixer_selem_is_enum_capture(element)) {
            visit(element, -1);
            continue;
        }
        const int items = snd_mixer_selem_get_enum_items(element);
        for (int item = 0; item < items; ++item)
            visit(element, item);
    }
}
} // namespace

QList<CaptureInputLine> AlsaInputLines(const QString& mixerName, QString* error)
{
    QList<CaptureInputLine> lines;
    const MixerPtr mixer = OpenMixer(mixerName, error);
    if (!mixer)
        return lines;
    ForEachLine(mixer.get(), [&](snd_mixer_elem_t* element, int item) {
        CaptureInputLine line;
        line.Port = PortOf(element, item);
        const QString control = QString::fromUtf8(snd_mixer_selem_get_name(element));
        if (item < 0) {
            int on = 0;
            line.Name = control;
            line.Enabled = snd_mixer_selem_get_capture_switch(element, SND_MIXER_SCHN_FRONT_LEFT, &on) == 0 && on;
        } else {
            char name[128] = {};
            unsigned int current = 0;
            snd_mixer_selem_get_enum_item_name(element, unsigned(item), sizeof name - 1, name);
            line.Name = QString::fromUtf8(name);
            line.Enabled = snd_mixer_selem_get_enum_item(element, SND_MIXER_SCHN_FRONT_LEFT, &current) == 0 &&
                           current == unsigned(item);
        }
        // A second control of the same name belongs to another capture device.
        if (const unsigned index = snd_mixer_selem_get_index(element))
            line.Name += QString(" (%1)").arg(index + 1);
        lines.append(line);
    });
    return lines;
}

bool SelectAlsaInputLine(const QString& mixerName, const QString& port, QString* error)
{
    const MixerPtr mixer = OpenMixer(mixerName, error);
    if (!mixer)
        return false;
    int ret = -ENOENT;
    ForEachLine(mixer.get(), [&](snd_mixer_elem_t* element, int item) {
        if (PortOf(element, item) != port)
            return;
        if (item < 0) {
            ret = snd_mixer_selem_set_capture_switch_all(element, 1);
            return;
        }
        // Every channel the control has; setting one past the last fails.
        ret = snd_mixer_selem_set_enum_item(element, SND_MIXER_SCHN_FRONT_LEFT, unsigned(item));
        for (int channel = SND_MIXER_SCHN_FRONT_RIGHT; ret >= 0 && channel <= SND_MIXER_SCHN_LAST; ++channel) {
            if (snd_mixer_selem_set_enum_item(element, snd_mixer_selem_channel_id_t(channel), unsigned(item)) < 0)
                break;
        }
    });
    return ret < 0 ? Failed(error, "cannot select the input line", ret) : true;
}

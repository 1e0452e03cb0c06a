/*
 * Gives access to the link state and converts between box model names and VekBoxModel. A name read
 * in is stored as a model, plus its own text when the model is Other, and vekModelName rebuilds
 * the name from those two fields.
 */
#include "state/LinkState.h"

#include "core/BoxNumbers.h"
#include "platform/SharedState.h"

LinkState& linkState() {
    return platform::ownedState<LinkState>();
}

BoxNumber depthStepNumber(VekBoxModel model) {
    // Every box but the Vek2Plus is sent the step times 4.
    return model == VekBoxModel::Vek2Plus ? BoxNumber::WholeCentimetreStep : BoxNumber::DepthStep;
}

VekBoxModel vekBoxModelOf(const QString& name) {
    if (name.isEmpty()) return VekBoxModel::None;
    if (name == QLatin1String("Vek2Plus")) return VekBoxModel::Vek2Plus;
    if (name == QLatin1String("Vek4")) return VekBoxModel::Vek4;
    return VekBoxModel::Other;
}

QString vekBoxModelName(VekBoxModel model, const QString& otherName) {
    switch (model) {
        case VekBoxModel::None:
            return QString();
        case VekBoxModel::Vek2Plus:
            return QStringLiteral("Vek2Plus");
        case VekBoxModel::Vek4:
            return QStringLiteral("Vek4");
        case VekBoxModel::Other:
            return otherName;
    }
    // Reached only when model holds a value outside the four enumerators.
    return QString();
}

QString vekModelName(const LinkState& link) {
    return vekBoxModelName(link.VekModel, link.OtherModelName);
}

void setVekModelFromName(LinkState& link, const QString& name) {
    link.VekModel = vekBoxModelOf(name);
    // Needs VekModel set first. "Vek-MRG" is kept here, and a later "Vek4" clears it.
    link.OtherModelName = link.VekModel == VekBoxModel::Other ? name : QString();
}

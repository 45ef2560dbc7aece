/*
 * Finds the district areas below this component, indexes them by type and opens them, either
 * during Init or later through OnAddDistrict. Opening has two halves: the area changes its own
 * cover, and OpenZone hands its collider to the WPManager as an available zone.
 */
#include "game/Map/Districts/DistrictAreaManager.h"

#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "game/Map/Graphs/RoadNetworkContent.h"
#include "game/Map/Graphs/WPManager.h"

namespace Olvan::Map::Districts {

void DistrictAreaManager::Inject(DI::Container& container) {
    _wpManager = container.TryResolve<WPManager>();
}

void DistrictAreaManager::SetWPManager(WPManager* wpManager) {
    _wpManager = wpManager;
}

void DistrictAreaManager::Init(const Configs::DistrictConfig* config) {
    _config = config;
    CreateDistrictDictionary();
}

void DistrictAreaManager::CreateDistrictDictionary() {
    for (IDistrict* district : GetComponentsInChildren<IDistrict>()) {
        const DistrictType type = district->Type();
        const std::string name(RoadNetworkContent::DistrictName(type));
        if (_districtsDictionary.count(type)) {
            // Two covers for one district would open only one of them.
            Engine::Log::Error("Districts: a second area of district " + name + " is ignored");
            continue;
        }
        // The first area found for a type keeps the slot, because later ones are skipped above.
        _districtsDictionary[type] = district;
        if (auto* component = dynamic_cast<Engine::Component*>(district))
            _alive[type] = component;
        const Configs::DistrictDataConfig* entry = _config ? _config->GetConfig(type) : nullptr;
        if (!entry)
            Engine::Log::Error("Districts: district " + name +
                               " has no entry in the district table; it stays closed");
        // Init comes before the IsActive check and OpenZone: it sets the flag from the entry and
        // looks up the collider that OpenZone passes on.
        district->Init(entry);
        if (district->IsActive())
            OpenZone(*district);
    }
}

void DistrictAreaManager::OnAddDistrict(DistrictType type) {
    auto it = _districtsDictionary.find(type);
    // The raw pointer in the table is used only while the matching entry in _alive still refers to
    // a component.
    if (it == _districtsDictionary.end() || !_alive[type])
        return;
    it->second->SetIsActive(true);
    OpenZone(*it->second);
}

void DistrictAreaManager::OpenZone(IDistrict& district) {
    if (WPManager* wp = _wpManager.Get())
        wp->AddAvailableZone(district.Collider());
}

}  // namespace Olvan::Map::Districts

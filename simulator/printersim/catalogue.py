"""The material catalogue: branded materials with spool tags and generic ones
for manual selection, each with the temperatures the procedures use."""

import uuid

_NAMESPACE = uuid.UUID("6f1c2b0e-3a57-4c1e-9d0b-2f4e8a9c7d11")

# material: (print, unload, load) temperatures, colours of the branded spools
_MATERIALS = {
    "PLA": ((210, 200, 215), ["Black", "White", "Red", "Blue", "Green", "Silver"]),
    "Tough PLA": ((215, 205, 220), ["Black", "White"]),
    "ABS": ((240, 230, 245), ["Black", "White", "Grey"]),
    "CPE": ((245, 235, 250), ["Black", "Transparent"]),
    "Nylon": ((250, 240, 255), ["Natural"]),
    "PC": ((260, 250, 265), ["Transparent"]),
    "TPU 95A": ((225, 215, 230), ["Black"]),
    "PVA": ((215, 200, 215), ["Natural"]),
    "Breakaway": ((225, 215, 230), ["White"]),
}


def _guid(*parts):
    return str(uuid.uuid5(_NAMESPACE, "/".join(parts)))


class Catalogue:
    def __init__(self):
        self.materials = []
        for material, (temperatures, colours) in _MATERIALS.items():
            print_temperature, unload, load = temperatures
            record_temperatures = {"print": print_temperature, "unload": unload, "load": load}
            for colour in colours:
                self.materials.append({"guid": _guid("Orvane", material, colour), "brand": "Orvane",
                                       "material": material, "color": colour,
                                       "temperatures": record_temperatures, "manual": False})
            self.materials.append({"guid": _guid("Generic", material), "brand": "Generic",
                                   "material": material, "color": "Generic",
                                   "temperatures": record_temperatures, "manual": True})
        self._by_guid = {record["guid"]: record for record in self.materials}

    @staticmethod
    def fields(record):
        return {key: record[key] for key in ("guid", "brand", "material", "color")}

    def by_guid(self, guid):
        return self._by_guid.get(guid)

    def default_guid(self, material):
        return next(record["guid"] for record in self.materials
                    if record["material"] == material and record["brand"] == "Orvane")

    def matching(self, criteria):
        """Records whose fields equal every criterion (field name to text)."""
        return [record for record in self.materials
                if all(str(record.get(key)) == str(value) for key, value in criteria.items())]

    def manual_selection(self):
        return [record for record in self.materials if record["manual"]]

    def filter_keys(self, criteria):
        """For each field, the values that remain possible under the criteria."""
        remaining = self.matching(criteria)
        return {key: sorted({record[key] for record in remaining}) for key in ("brand", "material", "color")}

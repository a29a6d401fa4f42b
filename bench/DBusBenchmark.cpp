#include "BenchmarkEnvironment.h"
#include "DBus/Bus.h"
#include "DBus/Call.h"
#include "DBus/DBusObjectWithProperties.h"
#include "DBus/Proxy.h"
#include "Support/MockService.h"

#include <memory>

#include <benchmark/benchmark.h>

namespace {

constexpr char const* SERVICE = "nl.orvane.printer";
constexpr char const* PATH = "/nl/orvane/printer/bed";

// A small build-plate object on the shared private bus, added once.
void services()
{
    static bool const added = [] {
        BenchmarkEnvironment::services().addProperties(
            PATH, "{'current_temperature': 21.5, 'target_temperature': 60.0, "
                  "'buildplate_type': 'glass', 'buildplate_types': ['glass', 'pei']}");
        return true;
    }();
    static_cast<void>(added);
}

// What a getter costs: one blocking round trip to the service.
void getPropertiesRoundTrip(benchmark::State& state)
{
    services();
    DBus::Proxy proxy(SERVICE, PATH, "nl.orvane");
    for (auto _ : state) {
        auto call = proxy.createCall("getProperties");
        call->call();
        benchmark::DoNotOptimize(call->readStringVariantDictionary());
    }
}
BENCHMARK(getPropertiesRoundTrip);

// What a screen pays per frame to read a property.
void cachedGetProperty(benchmark::State& state)
{
    services();
    static DBusObjectWithProperties object(std::make_unique<DBus::Proxy>(SERVICE, PATH, "nl.orvane"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(object.getProperty("current_temperature"));
    }
}
BENCHMARK(cachedGetProperty);

// The bus's share of every frame when nothing has arrived.
void updateWithNothingQueued(benchmark::State& state)
{
    services();
    for (auto _ : state) {
        DBus::Bus::getInstance()->update();
    }
}
BENCHMARK(updateWithNothingQueued);

} // namespace

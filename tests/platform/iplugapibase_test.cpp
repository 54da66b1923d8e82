// The kit's delivery of parameter changes: the order of the restore hooks, the editor queue and
// the 20 ms timer that drains it, and the editor's path to the host.
#include "RecordingPlug.h"

#include "RunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class DeliveryPlug : public RecordingPlug
{
public:
  using RecordingPlug::OnParamChange;
  void OnParamChange(int paramIdx) override
  {
    calls += 'C';
    calls += std::to_string(paramIdx);
  }
  void OnParamChangeUI(int paramIdx, iplug::EParamSource source) override
  {
    calls += 'U';
    calls += std::to_string(paramIdx);
    calls += ':';
    calls += std::to_string(source);
  }
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override
  {
    delivered.push_back({paramIdx, value});
    EXPECT_TRUE(normalized);
  }

  std::string calls;
  std::vector<std::pair<int, double>> delivered;
};
} // namespace

TEST(Delivery, RestoreRunsBothHooksForEveryParameterInOrder)
{
  DeliveryPlug plug;
  iplug::IByteChunk empty;
  EXPECT_EQ(plug.UnserializeParams(empty, 0), -1);
  EXPECT_EQ(plug.calls, "C0U0:2C1U1:2");
  // Then the restored values go to the editor.
  plug.OnRestoreState();
  EXPECT_EQ(plug.delivered.size(), 2u);
}

TEST(Delivery, HostChangesReachTheEditorOnTheNextTimerTick)
{
  ControllerDouble controller;
  DeliveryPlug plug;
  ASSERT_EQ(plug.Initialize(&controller, nullptr), AAX_SUCCESS);
  plug.GetParam(0)->InitDouble("A", 0, 0, 10, 1);
  plug.GetParam(1)->InitInt("B", 0, 0, 1);
  iplug::RunLoop::Main().Advance(20.0);
  plug.delivered.clear();

  for (int i = 0; i < 600; ++i) plug.UpdateParameterNormalizedValue(i % 2 ? "2" : "1", (i % 11) / 10.0);
  EXPECT_EQ(plug.calls.substr(0, 4), "C0C1"); // the hook runs at once, the editor waits
  EXPECT_TRUE(plug.delivered.empty());
  iplug::RunLoop::Main().Advance(19.5);
  EXPECT_TRUE(plug.delivered.empty());
  iplug::RunLoop::Main().Advance(0.5);
  ASSERT_EQ(plug.delivered.size(), 512u); // the rest were dropped
  for (int i = 0; i < 512; ++i)
  {
    EXPECT_EQ(plug.delivered[static_cast<size_t>(i)].first, i % 2);
    const double n = (i % 11) / 10.0;
    EXPECT_EQ(plug.delivered[static_cast<size_t>(i)].second, i % 2 ? (n >= 0.5 ? 1.0 : 0.0) : n);
  }
  iplug::RunLoop::Main().Advance(20.0);
  EXPECT_EQ(plug.delivered.size(), 512u);
}

TEST(Delivery, TheTimerStopsWithTheObject)
{
  const int timers = iplug::RunLoop::Main().NTimers();
  {
    DeliveryPlug plug;
    EXPECT_EQ(iplug::RunLoop::Main().NTimers(), timers + 1);
    EXPECT_TRUE(plug.ParamTimerRunning());
    plug.StopParamTimer();
    EXPECT_FALSE(plug.ParamTimerRunning());
    plug.StopParamTimer();
  }
  EXPECT_EQ(iplug::RunLoop::Main().NTimers(), timers);
}

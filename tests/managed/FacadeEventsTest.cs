using System;
using System.Collections.Generic;
using System.Threading;
using NUnit.Framework;

namespace NavmarkIEHelper.Tests
{
    // Subscribing and unsubscribing, seen through raises of the facade's events by its
    // user-data values, as the engine raises them during a scan.
    [TestFixture]
    public class FacadeEventsTest
    {
        private NavmarkManagedCpp m_facade;
        private List<string> m_calls;

        [SetUp]
        public void MakeFacade()
        {
            m_facade = new NavmarkManagedCpp();
            m_calls = new List<string>();
        }

        [TearDown]
        public void DisposeFacade()
        {
            m_facade.Dispose();
        }

        private NavmarkManagedCpp.AddItemEventHandler Handler(string strName)
        {
            return (sender, args) => m_calls.Add(strName + args.ItemIndex);
        }

        private void Raise(int nItem)
        {
            NavmarkManagedCpp.ItemAddedCallbackMethod(nItem, m_facade.AddItemUserData);
        }

        // Subscriptions, then unsubscriptions (of handler names), and the calls of one raise.
        [TestCase("A", "", "A7")]
        [TestCase("AA", "", "A7 A7")]
        [TestCase("AA", "A", "A7")]
        [TestCase("ABA", "A", "A7 B7")]
        [TestCase("AB", "C", "A7 B7")]
        [TestCase("", "A", "")]
        [TestCase("AB", "BA", "")]
        public void SubscriptionsCallEachHandlerInOrder(string strAdd, string strRemove,
            string strCalls)
        {
            var handlers = new Dictionary<char, NavmarkManagedCpp.AddItemEventHandler>();
            foreach (char name in "ABC")
            {
                handlers[name] = Handler(name.ToString());
            }
            foreach (char name in strAdd)
            {
                m_facade.AddItemEvent += handlers[name];
            }
            foreach (char name in strRemove)
            {
                m_facade.AddItemEvent -= handlers[name];
            }
            Raise(7);
            Assert.That(string.Join(" ", m_calls.ToArray()), Is.EqualTo(strCalls));
        }

        [Test]
        public void EqualHandlersAreTheSameMethodOnTheSameTarget()
        {
            var first = new List<int>();
            var second = new List<int>();
            m_facade.AddItemEvent += new NavmarkManagedCpp.AddItemEventHandler(new Target(first).On);
            m_facade.AddItemEvent += new NavmarkManagedCpp.AddItemEventHandler(new Target(second).On);
            m_facade.AddItemEvent -= new NavmarkManagedCpp.AddItemEventHandler(new Target(first).On);
            Raise(1);
            Assert.That(first, Is.EqualTo(new[] { 1 }));
            Assert.That(second, Is.EqualTo(new[] { 1 }));
        }

        private sealed class Target
        {
            private readonly List<int> m_items;

            internal Target(List<int> items)
            {
                m_items = items;
            }

            internal void On(object sender, NavmarkManagedCpp.AddItemEventArgs args)
            {
                m_items.Add(args.ItemIndex);
            }
        }

        // A handler that subscribes or unsubscribes handler L during the first raise: the
        // running raise goes on with the handlers it fetched, the change applies from the next.
        [TestCase(true, "B0 B1 L1")]
        [TestCase(false, "B0 L0 B1")]
        public void AChangeDuringARaiseAppliesFromTheNextRaiseOn(bool bSubscribe, string strCalls)
        {
            NavmarkManagedCpp.AddItemEventHandler late = Handler("L");
            bool bChanged = false;
            m_facade.AddItemEvent += (sender, args) =>
            {
                if (!bChanged)
                {
                    bChanged = true;
                    if (bSubscribe)
                    {
                        m_facade.AddItemEvent += late;
                    }
                    else
                    {
                        m_facade.AddItemEvent -= late;
                    }
                }
            };
            m_facade.AddItemEvent += Handler("B");
            if (!bSubscribe)
            {
                m_facade.AddItemEvent += late;
            }
            Raise(0);
            Raise(1);
            Assert.That(string.Join(" ", m_calls.ToArray()), Is.EqualTo(strCalls));
        }

        [Test]
        public void HandlersShareOneArgumentObjectPerRaise()
        {
            m_facade.AddItemEvent += (sender, args) => args.ItemIndex = 99;
            m_facade.AddItemEvent += Handler("B");
            var steps = new List<string>();
            m_facade.ProgressStepEvent += (sender, args) =>
            {
                args.Value = -args.Value;
                args.ValueMax = 0;
            };
            m_facade.ProgressStepEvent +=
                (sender, args) => steps.Add(args.Value + "/" + args.ValueMax);
            Raise(0);
            Raise(1);
            NavmarkManagedCpp.ProgressCallbackMethod(3, 40, m_facade.ProgressStepUserData);
            Assert.That(m_calls, Is.EqualTo(new[] { "B99", "B99" }));
            Assert.That(steps, Is.EqualTo(new[] { "-3/0" }));
        }

        [Test]
        public void EveryRaiseHasTheFacadeAsSender()
        {
            var senders = new List<object>();
            m_facade.AddItemEvent += (sender, args) => senders.Add(sender);
            m_facade.ProgressStepEvent += (sender, args) => senders.Add(sender);
            Raise(0);
            NavmarkManagedCpp.ProgressCallbackMethod(1, 2, m_facade.ProgressStepUserData);
            Assert.That(senders, Is.EqualTo(new object[] { m_facade, m_facade }));
        }

        [Test]
        public void ARaiseByAValueOfNoFacadeRaisesNothingAndSaysSo()
        {
            m_facade.AddItemEvent += Handler("A");
            var error = Assert.Throws<ArgumentOutOfRangeException>(
                () => NavmarkManagedCpp.ItemAddedCallbackMethod(0, -1));
            Assert.That(error.ParamName, Is.EqualTo("nUserData"));
            Assert.Throws<ArgumentOutOfRangeException>(
                () => NavmarkManagedCpp.ProgressCallbackMethod(0, 1, int.MaxValue));
            Assert.That(m_calls, Is.Empty);
        }

        [Test]
        public void AHandlersExceptionInADirectRaiseReachesTheCaller()
        {
            var thrown = new FormatException("bad");
            m_facade.AddItemEvent += (sender, args) => { throw thrown; };
            m_facade.AddItemEvent += Handler("after");
            Assert.That(Assert.Throws<FormatException>(() => Raise(0)), Is.SameAs(thrown));
            Assert.That(m_calls, Is.Empty);
        }

        [Test]
        public void SubscribingFromAnotherThreadWaitsForARunningRaise()
        {
            using (var inRaise = new ManualResetEvent(false))
            {
                var order = new List<string>();
                m_facade.AddItemEvent += (sender, args) =>
                {
                    inRaise.Set();
                    Thread.Sleep(100);
                    lock (order)
                    {
                        order.Add("raise ends");
                    }
                };
                var other = new Thread(() =>
                {
                    inRaise.WaitOne();
                    m_facade.AddItemEvent += Handler("X");
                    lock (order)
                    {
                        order.Add("subscribed");
                    }
                });
                other.Start();
                Raise(0);
                other.Join();
                Assert.That(order, Is.EqualTo(new[] { "raise ends", "subscribed" }));
            }
        }
    }
}
